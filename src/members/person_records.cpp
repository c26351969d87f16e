/*
 * Loads one BCustom person for the contact dialog or the birthday dialog and saves it back under a
 * version guard. Each read also calls readBase, which records theVer and a snapshot of seven
 * captioned values. Each save updates only where theVer still equals that recorded version, and it
 * raises theVer by one. When the guarded update changes no row, changedSince reads the row again
 * and passes the old and new snapshots to staleEdit, which builds the refusal. A save therefore
 * needs the EditBase from an earlier read of the same row.
 */
#include "members/person_records.h"

#include "data/phone_digits.h"
#include "data/text/pinyin.h"

namespace fv::members {

namespace {

// The person as both dialogs read it: its version, and what they show.
EditBase readBase(Db& db, qint64 cid) {
    // A missing row gives a default EditBase: an empty snapshot with the default version.
    QSqlQuery q =
        db.exec("SELECT theVer, CName, CSex, CPhone, CArea, CAddress, CBir, NLBir FROM BCustom WHERE CID = ?", {cid});
    if (!q.next()) return {};
    // Column 0 is the version, and captions[i] labels column i + 1, so a new caption needs its
    // column at the same position in the SELECT.
    EditBase base{q.value(0).toInt(), {}};
    const char* captions[] = {"姓名", "性别", "电话号码", "区域", "联系地址", "公历生日", "农历生日"};
    for (int i = 0; i < int(std::size(captions)); ++i) base.shown.append({captions[i], q.value(i + 1).toString()});
    return base;
}

// The refusal of a save whose guarded update found the person changed since `read`.
Problem changedSince(Db& db, qint64 cid, const EditBase& read) {
    // The kind is read again after the failed update, so the refusal names the person's current
    // theType.
    const QString kind = db.scalar("SELECT theType FROM BCustom WHERE CID = ?", {cid}).toString();
    // The snapshot that was read is compared with one taken now.
    return staleEdit(personChangedMeanwhile(kind), read.shown, readBase(db, cid).shown);
}

}  // namespace

QString personChangedMeanwhile(const QString& kind) { return "该" + kind + "已被其他操作修改，请重新打开后再修改。"; }

std::optional<PersonFields> readPerson(Db& db, qint64 cid) {
    QSqlQuery q = db.exec("SELECT CName, CSex, CPhone, CArea, CAddress FROM BCustom WHERE CID = ?", {cid});
    if (!q.next()) return std::nullopt;
    PersonFields f{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                   q.value(4).toString(), {}};
    // The first result set is released before readBase runs its own query.
    q.finish();
    f.read = readBase(db, cid);
    return f;
}

Problem checkPerson(const PersonFields& f) {
    if (f.CName.trimmed().isEmpty()) return {"姓名 不能为空！", "CName"};
    if (f.CSex.trimmed().isEmpty()) return {"请选择 性别！", "CSex"};
    if (f.CPhone.trimmed().isEmpty()) return {"电话号码 不能为空！", "CPhone"};
    if (f.CArea.trimmed().isEmpty()) return {"请选择 区域！", "CArea"};
    if (f.CAddress.trimmed().isEmpty()) return {"联系地址 不能为空！", "CAddress"};
    return {};
}

Problem updatePerson(Db& db, qint64 cid, const PersonFields& f) {
    const QString name = f.CName.trimmed();
    const QString phone = f.CPhone.trimmed();
    // Only exactly one changed row counts as saved. Zero rows means theVer moved or the row is
    // gone. The pinyin initials and the digits-only phone are derived from the trimmed name and
    // phone. Sex, address and area are written as they were passed in.
    if (db.run("UPDATE BCustom SET CName = ?, thePY = ?, CSex = ?, CPhone = ?, CPhoneDigits = ?, CAddress = ?, "
               "CArea = ?, theVer = theVer + 1 WHERE CID = ? AND theVer = ?",
               {name, text::pinyinInitials(name), f.CSex, phone, phoneDigits(phone), f.CAddress, f.CArea, cid,
                f.read.version}) == 1)
        return {};
    return changedSince(db, cid, f.read);
}

std::optional<PersonBirthdays> readBirthdays(Db& db, qint64 cid) {
    QSqlQuery q = db.exec("SELECT CName, CBir, NLBir FROM BCustom WHERE CID = ?", {cid});
    if (!q.next()) return std::nullopt;
    PersonBirthdays b{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), {}};
    q.finish();
    b.read = readBase(db, cid);
    return b;
}

Problem saveBirthdays(Db& db, qint64 cid, const QString& solar, const QString& lunar, const EditBase& read) {
    // Validation runs before the update, and both MyRetBir and MyRetNLBir results are
    // dereferenced. This relies on checkBirthdays having accepted the same two texts.
    if (Problem p = checkBirthdays(solar, lunar)) return p;
    if (db.run("UPDATE BCustom SET CBir = ?, NLBir = ?, theVer = theVer + 1 WHERE CID = ? AND theVer = ?",
               {*MyRetBir(solar), *MyRetNLBir(lunar), cid, read.version}) == 1)
        return {};
    return changedSince(db, cid, read);
}

}  // namespace fv::members
