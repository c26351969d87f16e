/*
 * Sets the discount or the points type of every live member matching the criteria in one update.
 * batchCondition builds a fragment in which each part starts with " AND ", because it is appended
 * after LiveMembers. checkBatchValue validates the value, and batchSet combines the value, the
 * condition and a version bump.
 */
#include "members/batch_settings.h"

#include "data/member_terms.h"
#include "data/text_search.h"
#include "data/transaction.h"

namespace fv::members {

namespace {

const char* columnOf(BatchField field) { return field == BatchField::Discount ? "theZK" : "theJFType"; }

}  // namespace

SqlFragment batchCondition(const BatchCriteria& c) {
    SqlFragment out;
    // Each given range becomes an inclusive BETWEEN; criteria left unset add nothing.
    if (c.joined) out += {" AND theDate BETWEEN ? AND ?", {c.joined->first, c.joined->second}};
    if (c.count) out += {" AND theCount BETWEEN ? AND ?", {c.count->first, c.count->second}};
    if (c.money) out += {" AND theMoney BETWEEN ? AND ?", {c.money->first.toVariant(), c.money->second.toVariant()}};
    const SqlFragment And{" AND ", {}};
    // The += returns the fragment, so the chained append joins the " AND " and the text search
    // onto it.
    if (c.card) (out += And) += containsAny({"CNum"}, *c.card);
    if (c.name) (out += And) += containsAny({"CName", "thePY"}, *c.name);
    return out;
}

Problem checkBatchValue(BatchField field, const QString& value) {
    const QString empty = field == BatchField::Discount ? "折扣 不能为空" : "积分 不能为空";
    const auto number = Points::parse(value);
    // A value that parses to zero is refused as empty, like a blank box.
    if (value.trimmed().isEmpty() || (number && number->isZero())) return {empty, "value"};
    const QString why = field == BatchField::Discount ? discountProblem(value, "折扣") : pointsRatioProblem(value, "积分比例");
    // The field is named only when there is a problem.
    return {why, why.isEmpty() ? QString() : QStringLiteral("value")};
}

int batchSet(Db& db, BatchField field, const QString& value, const BatchCriteria& c) {
    const SqlFragment where = batchCondition(c);
    // The value is parsed again here; text that fails to parse becomes Points(), so a caller runs
    // checkBatchValue first. The count of changed rows is returned.
    QVariantList values{Points::parse(value).value_or(Points()).toVariant()};
    values += where.values;
    return inTransaction(db, [&] {
        // The version moves: an open member edit would write the old value back.
        return db.run("UPDATE BCustom SET " + QString(columnOf(field)) + " = ?, theVer = theVer + 1 WHERE " +
                           LiveMembers + where.sql,
                       values);
    });
}

}  // namespace fv::members
