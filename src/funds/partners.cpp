/*
 * Stores, searches and rebalances partner units in the Units table. An add or update runs
 * checkUnit first, then, inside a transaction, refuses a name held by another live unit of the
 * store before writing. Both write the same editable columns through fieldValues, which also
 * derives the initials stored in thePY. Reads go through UnitColumns and unitOf, whose column
 * positions must agree. Deleting only sets theDel. A balance move is one relative UPDATE carrying
 * a bound condition, queued through db.write with a callback that turns an unchanged row into a
 * DbError.
 */
#include "funds/partners.h"

#include "data/bounded_update.h"
#include "data/text/pinyin.h"
#include "data/text_search.h"
#include "data/transaction.h"

namespace fv::funds {

namespace {

// The theDel values; name checks and searches only consider rows holding Live.
const QString Live = QStringLiteral("否");
const QString Deleted = QStringLiteral("是");
const QString Duplicate = QStringLiteral("往来单位信息 添加重复！");

// unitOf reads these by position: ID at 0, the fourteen text fields at 1 to 14, then theDate 15,
// MDName 16, theDel 17, theYS 18 and theYF 19.
const QString UnitColumns = QStringLiteral(
    "ID, UName, F_Name, F_Phone, L_Name, L_Phone, SName, SCity, U_Add, U_Ems, WebPage, theEMail, theQQ, "
    "theMemo, Remark, theDate, MDName, theDel, theYS, theYF");

Unit unitOf(const QSqlQuery& q) {
    Unit u;
    u.id = q.value(0).toLongLong();
    // Pointers listed in the same order as columns 1 to 14; changing either list alone would shift
    // every field.
    QString* fields[] = {&u.fields.UName,  &u.fields.F_Name,  &u.fields.F_Phone,  &u.fields.L_Name, &u.fields.L_Phone,
                         &u.fields.SName,  &u.fields.SCity,   &u.fields.U_Add,    &u.fields.U_Ems,  &u.fields.WebPage,
                         &u.fields.theEMail, &u.fields.theQQ, &u.fields.theMemo, &u.fields.Remark};
    int column = 1;
    for (QString* f : fields) *f = q.value(column++).toString();
    u.theDate = q.value(15).toString();
    u.MDName = q.value(16).toString();
    // Any theDel value other than Deleted, including an empty one, counts as live.
    u.live = q.value(17).toString() != Deleted;
    u.theYS = Money::fromVariant(q.value(18));
    u.theYF = Money::fromVariant(q.value(19));
    return u;
}

// Whether a live unit of the store other than `except` has the name.
bool nameTaken(Db& db, const QString& store, const QString& name, qint64 except) {
    // addUnit passes 0 and updateUnit the unit's own ID, so keeping a unit's current name is not a
    // duplicate. Deleted units never block a name.
    return db.rowCount("SELECT ID FROM Units WHERE MDName = ? AND UName = ? AND theDel = ? AND ID <> ?",
                       {store, name, Live, except}) > 0;
}

// The values of the editable columns, in the order of FieldColumns.
QVariantList fieldValues(const UnitFields& f) {
    // Fifteen values matching the first fifteen insert columns and the fifteen SET columns of the
    // update. The initials come from the trimmed name; SName alone is passed untrimmed.
    const QString name = f.UName.trimmed();
    return {name,    text::pinyinInitials(name), f.F_Name.trimmed(), f.F_Phone.trimmed(), f.L_Name.trimmed(),
            f.L_Phone.trimmed(), f.SName, f.SCity.trimmed(), f.U_Add.trimmed(), f.U_Ems.trimmed(),
            f.WebPage.trimmed(), f.theEMail.trimmed(), f.theQQ.trimmed(), f.theMemo.trimmed(), f.Remark.trimmed()};
}

// Adds delta to a balance column of the unit, refused inside the statement when the balance would
// pass the amount bound ("应收金额 超出范围").
void moveBalance(Db& db, const QString& column, const QString& caption, qint64 id, Money delta) {
    // A relative update, so two workstations moving the same balance at once both count.
    SqlFragment update{"UPDATE Units SET " + column + " = " + column + " + ? WHERE ID = ?", {delta.toVariant(), id}};
    // Adds a condition under which the update touches no row when the new balance would pass
    // MaxAmount.
    update += staysWithin(column, delta.toVariant(), MaxAmount.toVariant());
    // Goes with the transaction's next round trip; the refusal comes when its answer is in.
    db.write(update.sql, update.values, [&db, id, caption](int changed) {
        if (changed == 1) return;
        // No changed row has two causes. If the unit exists, the bound condition refused the move;
        // otherwise the unit is missing. Both throw, so the caller's transaction rolls back.
        if (db.scalar("SELECT 1 FROM Units WHERE ID = ?", {id}).isValid()) throw DbError(outOfRange(caption));
        throw DbError(QStringLiteral("往来单位 %1 不存在").arg(id));
    });
}

}  // namespace

Problem checkUnit(const UnitFields& f) {
    // The first failing check wins; L_Name, L_Phone, U_Ems, WebPage, theEMail, theQQ and Remark
    // are optional.
    if (f.UName.trimmed().isEmpty()) return {"单位名称 不能为空！请重新录入！", "UName"};
    if (f.F_Name.trimmed().isEmpty()) return {"负责人 不能为空！请重新录入！", "F_Name"};
    if (f.F_Phone.trimmed().isEmpty()) return {"单位电话 不能为空！请重新录入！", "F_Phone"};
    if (f.SName.trimmed().isEmpty()) return {"请选择 省份！", "SName"};
    if (f.SCity.trimmed().isEmpty()) return {"城市 不能为空！请重新录入！", "SCity"};
    if (f.U_Add.trimmed().isEmpty()) return {"联系地址 不能为空！请重新录入！", "U_Add"};
    if (f.theMemo.trimmed().isEmpty()) return {"经营范围 不能为空！请重新录入！", "theMemo"};
    return {};
}

AddedUnit addUnit(Db& db, const Actor& actor, const UnitFields& f) {
    if (Problem p = checkUnit(f)) return {p, 0};
    return inTransaction(db, [&]() -> AddedUnit {
        // The duplicate check runs in the same transaction as the insert.
        if (nameTaken(db, actor.storeName, f.UName.trimmed(), 0)) return {{Duplicate, "UName"}, 0};
        QVariantList values = fieldValues(f);
        // These fill theDate, MDName, theDel, theYS and theYF, so a new unit starts live with both
        // balances at Money().
        values << actor.workDate << actor.storeName << Live << Money().toVariant() << Money().toVariant();
        const qint64 id = db.insert(
            "INSERT INTO Units (UName, thePY, F_Name, F_Phone, L_Name, L_Phone, SName, SCity, U_Add, U_Ems, "
            "WebPage, theEMail, theQQ, theMemo, Remark, theDate, MDName, theDel, theYS, theYF) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            values);
        return {{}, id};
    });
}

Problem updateUnit(Db& db, qint64 id, const UnitFields& f) {
    if (Problem p = checkUnit(f)) return p;
    return inTransaction(db, [&]() -> Problem {
        // The store is read from the unit's own row rather than the actor, so the duplicate check
        // stays within the unit's store.
        const QVariant store = db.scalar("SELECT MDName FROM Units WHERE ID = ?", {id});
        if (nameTaken(db, store.toString(), f.UName.trimmed(), id)) return {Duplicate, "UName"};
        QVariantList values = fieldValues(f);
        values << id;
        db.run("UPDATE Units SET UName = ?, thePY = ?, F_Name = ?, F_Phone = ?, L_Name = ?, L_Phone = ?, SName = ?, "
               "SCity = ?, U_Add = ?, U_Ems = ?, WebPage = ?, theEMail = ?, theQQ = ?, theMemo = ?, Remark = ? "
               "WHERE ID = ?",
               values);
        return {};
    });
}

// Balances, documents and the name are left as they are; the name becomes free for a new live
// unit.
void deleteUnit(Db& db, qint64 id) { db.run("UPDATE Units SET theDel = ? WHERE ID = ?", {Deleted, id}); }

std::optional<Unit> readUnit(Db& db, qint64 id) {
    QSqlQuery q = db.exec("SELECT " + UnitColumns + " FROM Units WHERE ID = ?", {id});
    // Deleted units are returned as well, with live false; only a missing ID gives nullopt.
    if (!q.next()) return std::nullopt;
    return unitOf(q);
}

SqlFragment unitsContaining(const QString& text, const QString& store) {
    SqlFragment where{"theDel = ?", {Live}};
    // An empty store leaves out the store filter; the text is trimmed and matched against both
    // name and initials.
    if (!store.isEmpty()) where += {" AND MDName = ?", {store}};
    where += {" AND ", {}};
    where += containsAny({"UName", "thePY"}, text.trimmed());
    return where;
}

QList<Unit> findUnits(Db& db, const QString& text, const QString& store) {
    const SqlFragment where = unitsContaining(text, store);
    // ID breaks ties between units of the same name in different stores, keeping the order stable.
    QSqlQuery q = db.exec("SELECT " + UnitColumns + " FROM Units WHERE " + where.sql + " ORDER BY UName, ID",
                          where.values);
    QList<Unit> units;
    while (q.next()) units << unitOf(q);
    return units;
}

void moveReceivable(Db& db, qint64 id, Money delta) {
    // The caption names the balance in the out-of-range refusal.
    moveBalance(db, "theYS", QStringLiteral("应收金额"), id, delta);
}

void movePayable(Db& db, qint64 id, Money delta) {
    moveBalance(db, "theYF", QStringLiteral("应付金额"), id, delta);
}

}  // namespace fv::funds
