#include "ui/settings/print_switches_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/print_switches.h"
#include "ui/kit/form_helpers.h"

namespace fv {

TfrmBPrint::TfrmBPrint(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmBPrint");
    setWindowTitle("打印设置");

    auto* layout = new QVBoxLayout(this);
    for (const QString& groupCaption : settings::printSwitchGroups()) {
        auto* group = new QGroupBox(groupCaption, this);
        auto* grid = new QGridLayout(group);
        int n = 0;
        for (const settings::PrintSwitch& s : settings::printSwitches()) {
            if (s.group != groupCaption) continue;
            auto* box = new QCheckBox(s.caption, group);
            box->setObjectName(s.column);
            grid->addWidget(box, n / 3, n % 3);
            boxes_.insert(s.column, box);
            ++n;
        }
        layout->addWidget(group);
    }

    auto* buttons = ui::dialogButtons(this, "保存", "saveButton", [this] { save(); });
    layout->addLayout(buttons);

    ui::runGuarded(this, [&] {
        const settings::PrintSettings current = settings::loadPrintSwitches(db_);
        for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) it.value()->setChecked(current.value(it.key()));
    });
}

void TfrmBPrint::save() {
    settings::PrintSettings chosen;
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) chosen[it.key()] = it.value()->isChecked();
    if (!ui::runGuarded(this, [&] { settings::savePrintSwitches(db_, chosen); })) return;
    ui::message(this, "打印设置 修改成功！请重新登陆系统！");
    ui::endProgram();
    accept();
}

}  // namespace fv
