// 用户管理: operators, their store, and what they may do — the menu items they see, the modify,
// delete and export rights, and the further stores whose data they may view.
#pragma once

#include "ui/kit/master_data_screen.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace fv {

class TfrmUser : public ui::MasterDataScreen {
    Q_OBJECT
public:
    explicit TfrmUser(Db& db, QWidget* parent = nullptr);

public slots:
    // Lists every menu item with the shown user's grants and rights ticked, on the rights tab.
    void showRights();
    // Ticks or clears every item and the three rights together.
    void selectAll(bool on);
    // Replaces the user's grants and rights with what is ticked.
    void grantRights();
    // Opens the choice of further stores the shown user may view.
    void chooseStores();

private:
    QWidget* buildRightsTab();

    QLabel* editing_;  // whose rights the tab shows
    QListWidget* menus_;
    QCheckBox *all_, *modify_, *delete_, *export_;
    QPushButton* grant_;
    QString rightsUser_;  // whose rights the tab shows
    qint64 rightsUserId_ = 0;
};

}  // namespace fv
