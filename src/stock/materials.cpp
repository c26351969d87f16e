/*
 * Holds the rules and storage of materials. checkMaterial validates typed fields without the
 * database, findDuplicateMaterial asks the database per form, and saveMaterial runs both before
 * insertMaterial or an update, inside one transaction under lockMaterialSaves. editedValues turns
 * the typed fields into the column values shared by the insert and the update, so both write the
 * same trimmed texts, prices and pinyin. readMaterial loads one row, and deleteMaterials only
 * marks rows deleted.
 */
#include "stock/materials.h"

#include <QDate>

#include "data/numbering.h"
#include "data/text/gbk.h"
#include "data/text/pinyin.h"
#include "data/transaction.h"

namespace fv::stock {

namespace {

// Why a typed price of the field `caption` is refused: it must be an amount not below 0 within the
// amount bound.
QString priceProblem(const QString& text, const QString& caption) {
    // Up to four decimals and no sign. An out-of-range amount keeps its own message; every other
    // refusal gets the generic one.
    const Typed<Money> m = readAmountField(text, caption, {.decimals = 4, .negative = false});
    if (m.value) return {};
    if (m.problem == outOfRange(caption)) return m.problem;
    return caption + QStringLiteral(" 只能录入不小于 0 的金额！请重新录入！");
}

// A price that passed its check (0 for any other text).
Money price(const QString& text) { return Money::parse(text).value_or(Money()); }

struct Width {
    const QString MaterialFields::*field;
    const char* column;
    const char* label;
    // The limit is in GBK bytes, where a Chinese character counts as two: a name of 11 Chinese
    // characters is 22 bytes and is refused against 20.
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
    // The pinyin initials are cut to 20 GBK bytes rather than refused, so a long name never fails
    // on thePY. The order of these values is the order of the columns in insertMaterial and in the
    // UPDATE.
    return {f.theNum.trimmed(), f.theType.trimmed(), name, text::gbkLeft(text::pinyinInitials(name), 20), f.theUnit.trimmed(),
            price(f.theJJ).toVariant(), price(f.theFJ).toVariant(),
            f.Remark.trimmed()};
}

}  // namespace

void lockMaterialSaves(Db& db) {
    constexpr qint64 MaterialSaveLock = 0x4d6174657269616c;  // "Material"
    // Only PostgreSQL takes a lock, and it is held until the caller's transaction ends. The key is
    // one constant for every caller, so all material saves wait on each other, not only those with
    // the same code.
    if (db.engine() == Engine::PostgreSQL) db.scalar("SELECT pg_advisory_xact_lock(?)", {MaterialSaveLock});
}

QString newMaterialCode(Db& db, const QString& workDate) {
    return numbering::NewHCNum(db, QDate::fromString(workDate, "yyyy-MM-dd"));
}

QString proposedMaterialCode(Db& db, const QString& workDate) {
    return numbering::proposedHCNum(db, QDate::fromString(workDate, "yyyy-MM-dd"));
}

std::optional<Material> readMaterial(Db& db, qint64 id) {
    // Deleted materials are read too, since there is no theDel filter; an ID with no row gives
    // nullopt. The column order follows Material's members after id.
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
    // Emptiness is checked first, with the code last; the prices are parsed and the widths
    // measured only after that, so an empty field is reported as empty, not as a bad amount.
    if (f.theType.trimmed().isEmpty()) return {"请选择 花材分类！", "theType"};
    if (f.theName.trimmed().isEmpty()) return {"花材名称 不能为空！请重新录入！", "theName"};
    if (f.theUnit.trimmed().isEmpty())
        return {form == MaterialForm::CatalogueNew ? "请选择 单位 ！" : "请选择 单位！", "theUnit"};
    if (f.theJJ.trimmed().isEmpty()) return {"进货单价 不能为空！请重新录入！", "theJJ"};
    if (f.theFJ.trimmed().isEmpty()) return {"销售单价 不能为空！请重新录入！", "theFJ"};
    if (f.theNum.trimmed().isEmpty()) return {"花材编号 不能为空！请重新录入！", "theNum"};
    if (QString why = priceProblem(f.theJJ, "进货单价"); !why.isEmpty()) return {why, "theJJ"};
    if (QString why = priceProblem(f.theFJ, "销售单价"); !why.isEmpty()) return {why, "theFJ"};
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
    // An edit keeps its own code unchecked: only a code it changes to must be free.
    auto codeChanged = [&] {
        // Both sides are trimmed, so a stored code with different blanks around it still counts as
        // unchanged.
        return db.scalar("SELECT theNum FROM BHC WHERE ID = ?", {exceptId}).toString().trimmed() != f.theNum.trimmed();
    };
    const Problem code{"花材编号 添加重复！", "theNum"}, pair{"花材 添加重复！", "theName"};
    switch (form) {
    case MaterialForm::QuickAdd:
        // Asked before the code, so when both are taken the quick add reports "花材 添加重复！".
        if (pairTaken()) return pair;
        return codeTaken() ? code : Problem{};
    case MaterialForm::CatalogueNew:
        return codeTaken() ? code : Problem{};
    case MaterialForm::Edit:
        return codeChanged() && codeTaken() ? code : Problem{};
    }
    return {};
}

qint64 insertMaterial(Db& db, const MaterialFields& f, const Actor& actor) {
    return db.insert("INSERT INTO BHC (theNum, theType, theName, thePY, theUnit, theJJ, theFJ, Remark, theDel, "
                     "theDate, theState, theXS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '否', ?, '启用', 0)",
                     editedValues(f) << actor.workDate);
}

MaterialSave saveMaterial(Db& db, qint64 id, const MaterialFields& f, const Actor& actor, MaterialForm form) {
    // The field checks run before the transaction opens, so a refused form touches no database.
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
        // The LiveMaterial guard makes an already deleted or unknown ID add 0, and a repeated ID
        // counts once: {5, 5, 9} with 9 already deleted returns 1.
        for (const qint64 id : ids) deleted += db.run("UPDATE BHC SET theDel = '是' WHERE ID = ? AND " + LiveMaterial, {id});
        return deleted;
    });
}

}  // namespace fv::stock
