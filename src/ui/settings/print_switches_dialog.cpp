/*
 * The 打印设置 dialog edits two stores side by side. This computer's printers are read and written as
 * a settings file under Session().AppDir through LocalPrintersBox. The shop's print switches are
 * shown as checkboxes keyed by column name and are loaded from and saved to the database. Saving
 * checks the printers box first, writes the file, then saves the switches. On success it ends the
 * program, so the new settings are only in effect after logging in again.
 */
#include "ui/settings/print_switches_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/home.h"
#include "session/session.h"
#include "settings/print_switches.h"
#include "ui/kit/form_helpers.h"
#include "ui/settings/local_printers_box.h"

namespace fv {

TfrmBPrint::TfrmBPrint(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmBPrint");
    setWindowTitle("打印设置");

    // This computer's printers beside the shop's switches, so that the screen fits a small one.
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    layout->addLayout(columns);
    printers_ = new LocalPrintersBox(this);
    printers_->showSettings(print::readPrinterSettings(Session().AppDir));
    columns->addWidget(printers_, 0, Qt::AlignTop);
    auto* switches = new QVBoxLayout;
    columns->addLayout(switches);
    // Groups come first and switches second: each group collects only the switches with its
    // caption, three to a row. For example, the fifth switch of a group (n = 4) goes to row 1,
    // column 1.
    for (const QString& groupCaption : settings::printSwitchGroups()) {
        auto* group = new QGroupBox(groupCaption, this);
        auto* grid = new QGridLayout(group);
        int n = 0;
        for (const settings::PrintSwitch& s : settings::printSwitches()) {
            if (s.group != groupCaption) continue;
            auto* box = new QCheckBox(s.caption, group);
            box->setObjectName(s.column);
            grid->addWidget(box, n / 3, n % 3);
            // boxes_ maps each switch's column to its box; both loading and saving go through this
            // map.
            boxes_.insert(s.column, box);
            ++n;
        }
        switches->addWidget(group);
    }
    switches->addStretch();

    auto* buttons = ui::dialogButtons(this, "保存", "saveButton", [this] { save(); });
    layout->addLayout(buttons);

    // When loading fails, runGuarded reports it and the boxes stay unchecked, but the dialog still
    // opens.
    ui::runGuarded(this, [&] {
        const settings::PrintSettings current = settings::loadPrintSwitches(db_);
        for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) it.value()->setChecked(current.value(it.key()));
    });
}

void TfrmBPrint::save() {
    // An incomplete receipt destination stops the save before anything is written.
    if (const QString missing = printers_->missing(); !missing.isEmpty()) {
        ui::message(this, missing, {}, ui::Icon::Warning);
        return;
    }
    bool written = false;
    if (!ui::runGuarded(this, [&] { written = print::writePrinterSettings(Session().AppDir, printers_->chosen()); }))
        return;
    // When the file can't be written, the switches are not saved either.
    if (!written) {
        ui::message(this, "设置文件 " + settingsFile(Session().AppDir) + " 已损坏，本机打印机没有保存。", {},
                    ui::Icon::Warning);
        return;
    }
    settings::PrintSettings chosen;
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) chosen[it.key()] = it.value()->isChecked();
    // The printers file is already written at this point, so a database error here leaves only the
    // switches unsaved.
    if (!ui::runGuarded(this, [&] { settings::savePrintSwitches(db_, chosen); })) return;
    ui::message(this, "打印设置 修改成功！请重新登陆系统！");
    ui::endProgram();
    accept();
}

}  // namespace fv
