#include "comm/caller_lookup.h"

#include "data/transaction.h"

namespace fv::comm {

namespace {

const QStringList Kinds = {QStringLiteral("会员"), QStringLiteral("订花人"), QStringLiteral("收花人")};

const QStringList ShownColumns = {
    "CID",     "CNum",  "CType",  "theType", "theDate",   "CName",    "CSex",     "CBir",  "NLBir",
    "CPhone",  "CAddress", "CUnit", "CLove", "theQQ",     "theMSN",   "theMail",  "theZK", "theJFType",
    "theCount", "theMoney", "UseDate", "theJF", "AMoney", "MDName",   "Remark",   "theLD"};

// The smallest digit string greater than every string that begins with `digits`, or empty when
// there is none ("1379" → "138", "99" → ""). Strings of digits compare alike in every collation,
// so the range [digits, next) is read along an index on both engines.
QString nextPrefix(QString digits) {
    while (!digits.isEmpty() && digits.back() == '9') digits.chop(1);
    if (digits.isEmpty()) return {};
    digits.back() = QChar(digits.back().unicode() + 1);
    return digits;
}

}  // namespace

bool Caller::isMember() const { return kind == Kinds[0]; }

Caller answerCall(Db& db, const QString& digits) {
    const QString upper = nextPrefix(digits);
    const QString select = "SELECT " + ShownColumns.join(", ") +
                           " FROM BCustom WHERE theType = ? AND theDel = '否' AND CPhoneDigits >= ?" +
                           (upper.isEmpty() ? QString() : QStringLiteral(" AND CPhoneDigits < ?")) +
                           " ORDER BY CID LIMIT 2";
    return inTransaction(db, [&] {
        Caller caller{digits, NewGuest, 0, 0, {}};
        for (const QString& kind : Kinds) {
            QVariantList values{kind, digits};
            if (!upper.isEmpty()) values << upper;
            const QList<QVariantList> rows = db.allRows(select, values);
            if (rows.size() != 1) continue;
            for (int i = 0; i < ShownColumns.size(); ++i) caller.fields.insert(ShownColumns[i], rows[0][i]);
            caller.kind = kind;
            caller.cid = caller.fields.value("CID").toLongLong();
            caller.callsBefore = caller.fields.value("theLD").toLongLong();
            db.run("UPDATE BCustom SET theLD = COALESCE(theLD, 0) + 1 WHERE CID = ?", {caller.cid});
            break;
        }
        return caller;
    });
}

}  // namespace fv::comm
