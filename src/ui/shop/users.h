// 用户管理: operators, their store, and what they may do — the menu items they see, the modify,
// delete and export rights, and the further stores whose data they may view. A new user gets an
// initial password (typed twice) from its creator, to be replaced at the first log-in.
#pragma once

#include "ui/kit/master_data_screen.h"

class QCheckBox;
class QLabel;
class QLineEdit;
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
    QWidget* buildPasswordFields();
    // Empties the initial password's fields; they take text only while a new user is added.
    void resetPasswordFields();
    // Refuses a new user without a confirmed initial password; adds its stored form to the row.
    QString addInitialPassword(Fields& row);
    QWidget* buildRightsTab();

    QLabel* editing_;  // whose rights the tab shows
    QListWidget* menus_;
    QCheckBox *all_, *modify_, *delete_, *export_;
    QPushButton* grant_;
    QLineEdit *initialPassword_ = nullptr, *confirmPassword_ = nullptr;
    QString rightsUser_;  // whose rights the tab shows
    qint64 rightsUserId_ = 0;
};

}  // namespace fv
