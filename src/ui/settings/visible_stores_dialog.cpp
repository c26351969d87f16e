/*
 * Lists the stores that settings::visibleStoreChoices offers for the given user and the operator's
 * store, each with a tick box preset from its stored state. save() collects the ticked names in
 * list order and passes them to settings::saveVisibleStores for the same user and store. Unlike
 * the other settings dialogs, saving does not end the program; the message says the change applies
 * at the next log-in.
 */
#include "ui/settings/visible_stores_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/session.h"
#include "settings/visible_stores.h"
#include "ui/kit/form_helpers.h"

namespace fv {

TfrmMDLevel::TfrmMDLevel(Db& db, const QString& user, QWidget* parent) : QDialog(parent), db_(db), user_(user) {
    setObjectName("TfrmMDLevel");
    setWindowTitle(user + " 选择门店");

    auto* frame = new QGroupBox(windowTitle(), this);
    frame->setObjectName("storeFrame");
    list_ = new QListWidget(frame);
    list_->setObjectName("storeList");
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(list_);

    auto* buttons = ui::dialogButtons(this, "保存", "saveButton", [this] { save(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    ui::runGuarded(this, [&] {
        for (const settings::StoreChoice& c : settings::visibleStoreChoices(db_, user_, Session().StoreName)) {
            auto* item = new QListWidgetItem(c.name, list_);
            // The flag is added to the default flags, so the items stay selectable as well as
            // checkable.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(c.ticked ? Qt::Checked : Qt::Unchecked);
        }
    });
}

void TfrmMDLevel::save() {
    QStringList ticked;
    // Only names whose box is ticked are passed on; unticked stores are left out of the list
    // entirely.
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked) ticked << list_->item(i)->text();
    if (!ui::runGuarded(this, [&] { settings::saveVisibleStores(db_, user_, Session().StoreName, ticked); })) return;
    ui::message(this, windowTitle() + " 保存成功！ 重新登录软件后生效。");
    accept();
}

}  // namespace fv
