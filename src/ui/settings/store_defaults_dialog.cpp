/*
 * Lets the user pick the defaults the current store's new entries start with, one combo box per
 * stored default column. kChoices pairs each position of settings::storeDefaultColumns() with a
 * caption and a function listing its choices, and boxes_ keeps the same order. The constructor
 * fills each box with an empty entry and the listed names, then presets the stored value. save()
 * writes each box's text into the matching StoreDefaults member through the column's member
 * pointer. It stores them for the session's store and ends the program.
 */
#include "ui/settings/store_defaults_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

#include "session/session.h"
#include "data/services.h"
#include "settings/store_defaults.h"
#include "ui/kit/form_helpers.h"

namespace fv {

namespace {

// Caption and choices of each default, in the order of the store's default columns.
struct Choice {
    const char* caption;
    QStringList (*names)(Db&, const QString& store);
};

// Takes the store, so the four staff defaults offer only that store's staff; the other lists
// ignore it.
QStringList staff(Db& db, const QString& store) { return lookup::DBComArtificer(db, store); }
const Choice kChoices[] = {
    {"接  单  人：", staff},
    {"花艺技师：", staff},
    {"递  送  人：", staff},
    {"经  手  人：", staff},
    {"区        域：", [](Db& db, const QString&) { return lookup::DBComtheArea(db); }},
    {"订单类型：", [](Db& db, const QString&) { return lookup::DBComBType(db); }},
    {"订花用途：", [](Db& db, const QString&) { return lookup::DBComYT(db); }},
    {"订花对象：", [](Db& db, const QString&) { return lookup::DBComWP(db); }},
    {"收付款方式：", [](Db& db, const QString&) { return lookup::DBComAType(db); }},
    {"仓库名称：", [](Db& db, const QString&) { return lookup::DBComBWare(db); }},
    {"摆租状态：", [](Db& db, const QString&) { return lookup::DBComSBZ(db); }},
};
// Both loops index kChoices with the column index, so storeDefaultColumns() must not have more
// entries than this.
static_assert(std::size(kChoices) == 11);

}  // namespace

TfrmStore_S::TfrmStore_S(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmStore_S");
    const QString store = Session().StoreName;
    setWindowTitle(store + " 默认项设置");

    auto* group = new QGroupBox("选项默认值", this);
    auto* form = new QFormLayout(group);
    const auto& columns = settings::storeDefaultColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        auto* box = new QComboBox(group);
        box->setObjectName(columns[i].column);
        box->setMinimumWidth(160);
        form->addRow(kChoices[i].caption, box);
        boxes_ << box;
    }

    auto* buttons = ui::dialogButtons(this, "保存", "saveButton", [this] { save(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    ui::runGuarded(this, [&] {
        for (size_t i = 0; i < columns.size(); ++i) {
            // The leading empty entry lets a default be left unset; saving with it selected stores
            // empty text.
            boxes_[int(i)]->addItem(QString());  // nothing chosen
            boxes_[int(i)]->addItems(kChoices[i].names(db_, store));
        }
        // A store with no stored defaults starts from an empty StoreDefaults, so every box presets
        // the empty entry.
        const settings::StoreDefaults current = settings::readStoreDefaults(db_, store).value_or(settings::StoreDefaults{});
        for (size_t i = 0; i < columns.size(); ++i) ui::presetChoice(boxes_[int(i)], current.*columns[i].field);
    });
}

void TfrmStore_S::save() {
    settings::StoreDefaults chosen;
    const auto& columns = settings::storeDefaultColumns();
    // Each box's shown text goes into the member its column names, in the same order as the boxes
    // were built.
    for (size_t i = 0; i < columns.size(); ++i) chosen.*columns[i].field = boxes_[int(i)]->currentText();
    if (!ui::runGuarded(this, [&] { settings::saveStoreDefaults(db_, Session().StoreName, chosen); })) return;
    ui::message(this, "选项默认值 修改成功！请重新登陆系统！");
    ui::endProgram();
    accept();
}

}  // namespace fv
