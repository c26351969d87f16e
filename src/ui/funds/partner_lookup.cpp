/*
 * Turns text typed on an entry screen into a partner unit. lookUpPartner searches the units and
 * then, depending on the match count and the caller, takes the single match, opens TfrmFindUnits,
 * refuses, or opens TfrmNewUnits. The caller also decides the captions, the search store and the
 * proposed amount. partnerFields() is the one field list shared by the quick add and the
 * management screen. unitFields() maps form texts back to a funds::UnitFields.
 */
#include "ui/funds/partner_lookup.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "data/services.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv::ui {

namespace {

// Material and arrangement purchases and payments deal with suppliers. The remaining callers deal
// with customers.
bool buysFromUnit(PartnerCaller caller) {
    return caller == PartnerCaller::MaterialPurchase || caller == PartnerCaller::ArrangementPurchase ||
           caller == PartnerCaller::Payment;
}

// Receipts and payments search every store and never quick-add a unit.
bool movesMoney(PartnerCaller caller) { return caller == PartnerCaller::Receipt || caller == PartnerCaller::Payment; }

// Receipts and payments find the units of every store; the documents of goods those of the
// user's store.
QString searchStore(PartnerCaller caller) { return movesMoney(caller) ? QString() : Session().StoreName; }

// The picker lists the units matching the text and store, sorted by name, with ID fetched but
// hidden. Taking a row re-reads the whole unit by that ID into chosen.
PickerDef findUnitsDef(Db& db, PartnerCaller caller, const QString& text, const QString& store,
                       std::optional<funds::Unit>& chosen) {
    const PagedSelect list{
        "UName AS 单位名称, F_Name AS 负责人, F_Phone AS 单位电话, L_Name AS 联系人, L_Phone AS 联系电话, "
        "SName AS 省份, SCity AS 城市, U_Add AS 联系地址, U_Ems AS 邮政编码, WebPage AS 网址, theEMail AS 电子邮箱, "
        "theQQ AS QQ号码, theMemo AS 经营范围, Remark AS 备注, ID AS \"ID\"",
        "Units", funds::unitsContaining(text, store), orderTerms("UName")};
    return {.caption = partnerWording(caller).pickerCaption,
            .list = list,
            .hidden = {"ID"},
            .take = [&db, &chosen](const QVariantMap& row) { chosen = funds::readUnit(db, row["ID"].toLongLong()); }};
}

}  // namespace

// Only receipt and payment carry a refusal text. For example, MaterialSale falls through to the
// customer captions with an empty missing text.
PartnerWording partnerWording(PartnerCaller caller) {
    switch (caller) {
    case PartnerCaller::Receipt: return {"客户名称 查找", "新增 客户", "客户信息", "客户名称 不存在，请重新选择"};
    case PartnerCaller::Payment: return {"供货商 查找", "新增 供货商", "供货商信息", "供货商 不存在，请重新选择"};
    default: break;
    }
    if (buysFromUnit(caller)) return {"供货商 查找", "新增 供货商", "供货商信息", {}};
    return {"客户 查找", "新增 客户", "客户信息", {}};
}

// Receipts propose the unit's receivable (theYS) and payments its payable (theYF).
std::optional<Money> proposedAmount(PartnerCaller caller, const funds::Unit& unit) {
    if (caller == PartnerCaller::Receipt) return unit.theYS;
    if (caller == PartnerCaller::Payment) return unit.theYF;
    return std::nullopt;
}

// The static list is built once, on first call. maxBytes becomes each edit box's length limit.
const QList<PartnerField>& partnerFields() {
    static const QList<PartnerField> fields = {
        {"UName", "单位名称：", 50},     {"F_Name", "负  责  人：", 20},  {"F_Phone", "单位电话：", 30},
        {"L_Name", "联  系  人：", 20},  {"L_Phone", "联系电话：", 30},   {"SName", "省        份：", 10},
        {"SCity", "城        市：", 20}, {"U_Add", "联系地址：", 50},    {"U_Ems", "邮政编码：", 10},
        {"WebPage", "网        址：", 50}, {"theEMail", "电子邮箱：", 50}, {"theQQ", "QQ号码：", 30},
        {"theMemo", "经营范围：", 50},   {"Remark", "备        注：", 50},
    };
    return fields;
}

// Reading the const hash by key gives an empty string for any column absent from it, such as an
// edit that was never created.
funds::UnitFields unitFields(const QHash<QString, QString>& v) {
    return {.UName = v["UName"], .F_Name = v["F_Name"], .F_Phone = v["F_Phone"], .L_Name = v["L_Name"],
            .L_Phone = v["L_Phone"], .SName = v["SName"], .SCity = v["SCity"], .U_Add = v["U_Add"],
            .U_Ems = v["U_Ems"], .WebPage = v["WebPage"], .theEMail = v["theEMail"], .theQQ = v["theQQ"],
            .theMemo = v["theMemo"], .Remark = v["Remark"]};
}

// Zero matches on a receipt or payment shows the caller's refusal text and returns none. For other
// callers, zero matches opens the quick add with the trimmed text as the name.
std::optional<funds::Unit> lookUpPartner(Db& db, PartnerCaller caller, const QString& text, QWidget* parent) {
    const QString store = searchStore(caller);
    QList<funds::Unit> found;
    // A failed search returns none without opening any dialog.
    if (!runGuarded(parent, [&] { found = funds::findUnits(db, text, store); })) return std::nullopt;
    if (found.size() == 1) return found.first();
    if (found.size() > 1) {
        TfrmFindUnits picker(db, caller, text, store, parent);
        picker.exec();
        // Closing the picker without taking a row leaves chosen() empty.
        return picker.chosen();
    }
    if (movesMoney(caller)) {
        message(parent, partnerWording(caller).missing);
        return std::nullopt;
    }
    TfrmNewUnits quickAdd(db, caller, text.trimmed(), parent);
    quickAdd.exec();
    return quickAdd.added();
}

TfrmFindUnits::TfrmFindUnits(Db& db, PartnerCaller caller, const QString& text, const QString& store,
                             QWidget* parent)
    : PickerDialog(db, findUnitsDef(db, caller, text, store, chosen_), parent) {
    setObjectName("TfrmFindUnits");
}

TfrmNewUnits::TfrmNewUnits(Db& db, PartnerCaller caller, const QString& name, QWidget* parent)
    : QDialog(parent), db_(db) {
    setObjectName("TfrmNewUnits");
    const PartnerWording wording = partnerWording(caller);
    setWindowTitle(wording.addCaption);
    auto* frame = new QGroupBox(wording.frameCaption, this);
    FieldGrid grid(new QGridLayout(frame));
    QStringList provinces;
    runGuarded(this, [&] { provinces = lookup::DBComBS(db_); });
    province_ = new QComboBox(frame);
    province_->setObjectName("edSName");
    province_->addItems(provinces);
    // Index -1 leaves no province selected, so an untouched combo saves an empty SName.
    province_->setCurrentIndex(-1);
    for (const PartnerField& f : partnerFields()) {
        if (f.column == "SName") {
            grid.add(f.label, province_);
            continue;
        }
        // Columns ending in "_Phone" (F_Phone and L_Phone) get the phone input pattern.
        const bool phone = f.column.endsWith("_Phone");
        QLineEdit* e = limitedEdit(frame, "ed" + f.column, f.maxBytes, phone ? kPhonePattern : QString());
        edits_.insert(f.column, e);
        grid.add(f.label, e, f.column == "U_Add" || f.column == "theMemo" || f.column == "Remark");
    }
    // UName always has an edit, since it is in partnerFields() and is not SName.
    edits_["UName"]->setText(name);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(dialogButtons(this, "保存", "btnSave", [this] { save(); }));
}

void TfrmNewUnits::save() {
    QHash<QString, QString> texts;
    for (auto it = edits_.cbegin(); it != edits_.cend(); ++it) texts.insert(it.key(), it.value()->text());
    texts.insert("SName", province_->currentText());
    funds::AddedUnit saved;
    if (!runGuarded(this, [&] { saved = funds::addUnit(db_, currentActor(), unitFields(texts)); })) return;
    // The problem's field is a column name. Its edit is found by the "ed"+column object name given
    // above, so the cursor lands on the offending box.
    if (saved.problem) {
        message(this, saved.problem.message);
        if (auto* w = findChild<QWidget*>("ed" + saved.problem.field)) w->setFocus();
        return;
    }
    // The saved unit is re-read by its new id. If that read fails, added_ stays empty while the
    // dialog still accepts, and the caller receives none.
    runGuarded(this, [&] { added_ = funds::readUnit(db_, saved.id); });
    accept();
}

}  // namespace fv::ui
