#include "stock/materials.h"

#include <QDate>

#include "data/numbering.h"
#include "data/text/gbk.h"
#include "data/text/pinyin.h"
#include "data/transaction.h"

namespace fv::stock {

namespace {

// A typed price: an amount not below 0.
std::optional<Money> price(const QString& text) {
    const auto m = Money::parse(text);
    if (!m || *m < Money()) return std::nullopt;
    return m;
}

struct Width {
    const QString MaterialFields::*field;
    const char* column;
    const char* label;
    int bytes;
};

// The text columns as wide as the table holds them, in GBK bytes.
constexpr Width Widths[] = {
    {&MaterialFields::theNum, "theNum", "花材编号", 16}, {&MaterialFields::theType, "theType", "花材分类", 10},
    {&MaterialFields::theName, "theName", "花材名称", 20}, {&MaterialFields::theUnit, "theUnit", "单位", 4},
    {&MaterialFields::Remark, "Remark", "备注", 100},
};

QVariantList editedValues(const MaterialFields& f) {
    const QString name = f.theName.trimmed();
    return {f.theNum.trimmed(), f.theType.trimmed(), name, text::gbkLeft(text::pinyinInitials(name), 20), f.theUnit.trimmed(),
            price(f.theJJ).value_or(Money()).toVariant(), price(f.theFJ).value_or(Money()).toVariant(),
            f.Remark.trimmed()};
}

}  // namespace

void lockMaterialSaves(Db& db) {
    constexpr qint64 MaterialSaveLock = 0x4d6174657269616c;  // "Material"
    if (db.engine() == Engine::PostgreSQL) db.scalar("SELECT pg_advisory_xact_lock(?)", {MaterialSaveLock});
}

QString newMaterialCode(Db& db, const QString& workDate) {
    return numbering::NewHCNum(db, QDate::fromString(workDate, "yyyy-MM-dd"));
}

QString proposedMaterialCode(Db& db, const QString& workDate) {
    return numbering::proposedHCNum(db, QDate::fromString(workDate, "yyyy-MM-dd"));
}

std::optional<Material> readMaterial(Db& db, qint64 id) {
    QSqlQuery q = db.exec(
        "SELECT theNum, theType, theName, theUnit, Remark, theState, theDate, theJJ, theFJ FROM BHC WHERE ID = ?",
        {id});
    if (!q.next()) return std::nullopt;
    return Material{id,
                    q.value(0).toString(),
                    q.value(1).toString(),
                    q.value(2).toString(),
                    q.value(3).toString(),
                    q.value(4).toString(),
                    q.value(5).toString(),
                    q.value(6).toString(),
                    Money::fromVariant(q.value(7)),
                    Money::fromVariant(q.value(8))};
}

Problem checkMaterial(const MaterialFields& f, MaterialForm form) {
    if (f.theType.trimmed().isEmpty()) return {"请选择 花材分类！", "theType"};
    if (f.theName.trimmed().isEmpty()) return {"花材名称 不能为空！请重新录入！", "theName"};
    if (f.theUnit.trimmed().isEmpty())
        return {form == MaterialForm::CatalogueNew ? "请选择 单位 ！" : "请选择 单位！", "theUnit"};
    if (f.theJJ.trimmed().isEmpty()) return {"进货单价 不能为空！请重新录入！", "theJJ"};
    if (f.theFJ.trimmed().isEmpty()) return {"销售单价 不能为空！请重新录入！", "theFJ"};
    if (f.theNum.trimmed().isEmpty()) return {"花材编号 不能为空！请重新录入！", "theNum"};
    if (!price(f.theJJ)) return {"进货单价 只能录入不小于 0 的金额！请重新录入！", "theJJ"};
    if (!price(f.theFJ)) return {"销售单价 只能录入不小于 0 的金额！请重新录入！", "theFJ"};
    for (const Width& w : Widths) {
        if (text::gbkLength((f.*w.field).trimmed()) > w.bytes)
            return {QStringLiteral("%1 太长！最多 %2 个字节（一个汉字两个字节）。").arg(w.label).arg(w.bytes), w.column};
    }
    return {};
}

Problem findDuplicateMaterial(Db& db, const MaterialFields& f, qint64 exceptId, MaterialForm form) {
    auto codeTaken = [&] {
        return db.scalar("SELECT 1 FROM BHC WHERE " + LiveMaterial + " AND theNum = ? AND ID <> ?",
                         {f.theNum.trimmed(), exceptId})
            .isValid();
    };
    auto pairTaken = [&] {
        return db.scalar("SELECT 1 FROM BHC WHERE " + LiveMaterial + " AND theName = ? AND theUnit = ? AND ID <> ?",
                         {f.theName.trimmed(), f.theUnit.trimmed(), exceptId})
            .isValid();
    };
    const Problem code{"花材编号 添加重复！", "theNum"}, pair{"花材 添加重复！", "theName"};
    if (form == MaterialForm::QuickAdd) {
        if (pairTaken()) return pair;
        if (codeTaken()) return code;
    } else {
        if (codeTaken()) return code;
        if (pairTaken()) return pair;
    }
    return {};
}

qint64 insertMaterial(Db& db, const MaterialFields& f, const Actor& actor) {
    return db.insert("INSERT INTO BHC (theNum, theType, theName, thePY, theUnit, theJJ, theFJ, Remark, theDel, "
                     "theDate, theState, theXS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '否', ?, '启用', 0)",
                     editedValues(f) << actor.workDate);
}

MaterialSave saveMaterial(Db& db, qint64 id, const MaterialFields& f, const Actor& actor, MaterialForm form) {
    if (Problem p = checkMaterial(f, form)) return {id, p, {}};
    return inTransaction(db, [&]() -> MaterialSave {
        lockMaterialSaves(db);
        MaterialFields saved = f;
        if (id == 0 && f.drawCode) saved.theNum = newMaterialCode(db, actor.workDate);
        if (Problem p = findDuplicateMaterial(db, saved, id, form)) return {id, p, {}};
        const QString code = saved.theNum.trimmed();
        if (id == 0) return {insertMaterial(db, saved, actor), {}, code};
        db.run("UPDATE BHC SET theNum = ?, theType = ?, theName = ?, thePY = ?, theUnit = ?, theJJ = ?, theFJ = ?, "
               "Remark = ? WHERE ID = ?",
               editedValues(saved) << id);
        return {id, {}, code};
    });
}

int deleteMaterials(Db& db, const QList<qint64>& ids) {
    return inTransaction(db, [&] {
        int deleted = 0;
        for (const qint64 id : ids) deleted += db.run("UPDATE BHC SET theDel = '是' WHERE ID = ? AND " + LiveMaterial, {id});
        return deleted;
    });
}

}  // namespace fv::stock
