#include "members/person_records.h"

#include "data/text/pinyin.h"

namespace fv::members {

std::optional<PersonFields> readPerson(Db& db, qint64 cid) {
    QSqlQuery q = db.exec("SELECT CName, CSex, CPhone, CArea, CAddress FROM BCustom WHERE CID = ?", {cid});
    if (!q.next()) return std::nullopt;
    return PersonFields{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString()};
}

Problem checkPerson(const PersonFields& f) {
    if (f.CName.trimmed().isEmpty()) return {"姓名 不能为空！", "CName"};
    if (f.CSex.trimmed().isEmpty()) return {"请选择 性别！", "CSex"};
    if (f.CPhone.trimmed().isEmpty()) return {"电话号码 不能为空！", "CPhone"};
    if (f.CArea.trimmed().isEmpty()) return {"请选择 区域！", "CArea"};
    if (f.CAddress.trimmed().isEmpty()) return {"联系地址 不能为空！", "CAddress"};
    return {};
}

void updatePerson(Db& db, qint64 cid, const PersonFields& f) {
    const QString name = f.CName.trimmed();
    db.run("UPDATE BCustom SET CName = ?, thePY = ?, CSex = ?, CPhone = ?, CAddress = ?, CArea = ? WHERE CID = ?",
           {name, text::pinyinInitials(name), f.CSex, f.CPhone.trimmed(), f.CAddress, f.CArea, cid});
}

std::optional<PersonBirthdays> readBirthdays(Db& db, qint64 cid) {
    QSqlQuery q = db.exec("SELECT CName, CBir, NLBir FROM BCustom WHERE CID = ?", {cid});
    if (!q.next()) return std::nullopt;
    return PersonBirthdays{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

Problem saveBirthdays(Db& db, qint64 cid, const QString& solar, const QString& lunar) {
    if (Problem p = checkBirthdays(solar, lunar)) return p;
    db.run("UPDATE BCustom SET CBir = ?, NLBir = ? WHERE CID = ?", {*MyRetBir(solar), *MyRetNLBir(lunar), cid});
    return {};
}

}  // namespace fv::members
