/*
 * Extends the generic master-data screen for SUser with initial-password fields, a rights tab and
 * two pop-up actions. The password fields are enabled only while adding and are cleared each time
 * a record is shown; completeNewRow adds the checked password to the new row. showRights()
 * captures the current user and fills the rights list from theMenu, ticking the codes that
 * theLevel holds. grantRights() then replaces that user's theLevel rows and three right flags in
 * one transaction. Renaming and deleting a user carry over to theLevel, and the session follows a
 * rename of the logged-in user.
 */
#include "ui/shop/users.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/menu_catalogue.h"
#include "data/services.h"
#include "data/transaction.h"
#include "session/login.h"
#include "session/session.h"
#include "settings/user_rules.h"
#include "ui/settings/visible_stores_dialog.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv {

namespace {

QString yesNo(const QCheckBox* box) { return box->isChecked() ? "是" : "否"; }

// The catalogue's caption at a menu code ("-" for a separator), or empty for a code it lacks.
QString catalogueCaption(const QString& code) {
    // A code is three characters: the first digit picks the top menu and the other two the item;
    // for example "105" gives menu 1, item 5.
    const auto& menus = mainMenus();
    const size_t m = code.left(1).toUInt();
    const size_t i = code.mid(1).toUInt();
    // The length check comes after parsing, so a code of any other length yields an empty caption
    // whatever it parsed to.
    if (code.size() != 3 || m >= menus.size() || i >= menus[m].items.size()) return {};
    return menuCaption(QString::fromUtf8(menus[m].items[i]));
}

// A line of the rights list that cannot be ticked: a top menu's caption, or a separator.
void addHeading(QListWidget* list, const QString& text, bool bold) {
    auto* item = new QListWidgetItem(text, list);
    // Enabled only, so the line cannot be selected or ticked; it has no check state, so
    // grantRights() never collects it.
    item->setFlags(Qt::ItemIsEnabled);
    QFont font = item->font();
    font.setBold(bold);
    item->setFont(font);
    // Separators are greyed, while top-menu captions keep the normal colour in bold.
    if (!bold) item->setForeground(list->palette().color(QPalette::Disabled, QPalette::Text));
}

}  // namespace

TfrmUser::TfrmUser(Db& db, QWidget* parent)
    : MasterDataScreen(
          db,
          {.caption = "用户管理",
           .table = "SUser",
           .nameColumn = "UName",
           .orderBy = "UName",
           .grid = {{"MDName", "门店名称"}, {"UName", "用户名"}, {"UPhone", "联系方式"}, {"UAddress", "地址"},
                    {"Remark", "备注", 300}, {"theState", "状态"}, {"theM", "修改"}, {"theD", "删除"},
                    {"theE", "导出"}, {"thePY", "拼音", 0, true}},
           .fields = {{"UName", "用  户  名："}, {"MDName", "门店名称：", lookup::DBComBStore}, {"UPhone", "联系方式："},
                      {"UAddress", "地        址："}, {"Remark", "备        注："}},
           .tabTitle = "用户信息",
           .hints = {"新增用户须设置初始密码，用户首次登录时须修改", "保存后，请在用户列表处鼠标右键设置权限"},
           .checks = {{"MDName", "请选择 门店名称！"}, {"UName", "用户名 不能为空！请重新录入！"}},
           .duplicate = "用户名 添加重复！",
           .lastRowMessage = "用户只有一个了，不能删除！",
           // A new user has no rights, and the initial password its creator gives, which the user
           // replaces at the first log-in.
           .newRowValues = {{"theM", "否"}, {"theD", "否"}, {"theE", "否"}},
           .completeNewRow = [this](Fields& row) { return addInitialPassword(row); },
           .renamed =
               [](Db& db, const QString& oldName, const QString& newName) {
                   // Rights are stored by user name, so they are moved to the new name.
                   db.exec("UPDATE theLevel SET User_Name = ? WHERE User_Name = ?", {newName, oldName});
                   // The logged-in user renamed himself: the session follows, so that the rules that
                   // recognise "the current user" and the handler written on new rows stay right.
                   if (oldName == Session().UserName) Session().UserName = newName;
               },
           .deleting = [](Db& db, const QString& name) { db.exec("DELETE FROM theLevel WHERE User_Name = ?", {name}); },
           .refuseDelete = [](Db& db, qint64 id,
                              const QString&) { return settings::refuseUserDelete(db, id, Session().UserName); },
           .refuseState =
               [](Db& db, qint64 id, const QString& state) {
                   // Only setting a user to "停用" is checked; any other state is let through.
                   return state == "停用" ? settings::refuseUserDisable(db, id, Session().UserName) : QString();
               }},
          parent) {
    addBesideFields(buildPasswordFields());
    // Each shown record resets the fields, so a password typed for one new user never carries over
    // to another record.
    connect(this, &MasterDataScreen::recordShown, this, &TfrmUser::resetPasswordFields);
    resetPasswordFields();
    // showRights() and grantRights() switch tabs by index 1 and 0, which counts on this tab being
    // added right after the info tab.
    tabs()->addTab(buildRightsTab(), "权限信息");
    addPopupAction("设置权限 &L", "actRights", [this] { showRights(); });
    addPopupAction("设置查看门店 &M", "actStores", [this] { chooseStores(); });
}

QWidget* TfrmUser::buildPasswordFields() {
    auto* box = new QWidget;
    auto* form = new QFormLayout(box);
    initialPassword_ = ui::passwordEdit(box, "edInitialPass");
    confirmPassword_ = ui::passwordEdit(box, "edConfirmPass");
    form->addRow("初始密码：", initialPassword_);
    form->addRow("确认密码：", confirmPassword_);
    return box;
}

void TfrmUser::resetPasswordFields() {
    // Only a new user gets a password here; an existing one changes his own.
    const bool adding = mode() == Mode::Adding;
    for (QLineEdit* edit : {initialPassword_, confirmPassword_}) {
        edit->clear();
        edit->setEnabled(adding);
    }
}

// Returns the problem text, with the focus moved to the field at fault, or empty after adding the
// password columns to the new row.
QString TfrmUser::addInitialPassword(Fields& row) {
    if (initialPassword_->text().isEmpty()) {
        initialPassword_->setFocus();
        return "初始密码 不能为空！请重新录入！";
    }
    if (confirmPassword_->text() != initialPassword_->text()) {
        confirmPassword_->setFocus();
        return "初始密码 与 确认密码 不一致，请重新录入！";
    }
    row += login::initialPassword(initialPassword_->text());
    return {};
}

QWidget* TfrmUser::buildRightsTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    editing_ = new QLabel;
    editing_->setObjectName("rightsUser");
    layout->addWidget(editing_);
    menus_ = new QListWidget;
    menus_->setObjectName("menuList");
    // Four columns of items, filled top to bottom.
    menus_->setFlow(QListView::TopToBottom);
    menus_->setWrapping(true);
    menus_->setResizeMode(QListView::Adjust);
    // The grid width sets the column width of the wrapped list.
    menus_->setGridSize(QSize(190, 20));
    layout->addWidget(menus_, 1);

    auto* row = new QHBoxLayout;
    auto box = [&](const QString& text, const char* name) {
        auto* b = new QCheckBox(text);
        b->setObjectName(name);
        row->addWidget(b);
        return b;
    };
    all_ = box("全选", "chkAll");
    modify_ = box("修改", "chkModify");
    delete_ = box("删除", "chkDelete");
    export_ = box("导出", "chkExport");
    grant_ = new QPushButton("赋予权限");
    grant_->setObjectName("btnGrant");
    // Stays disabled until showRights() has loaded a user's rights, and again after a successful
    // grant.
    grant_->setEnabled(false);
    row->addStretch(1);
    row->addWidget(grant_);
    layout->addLayout(row);

    // clicked and not toggled, so showRights() unticking the box by code does not clear the loaded
    // ticks.
    connect(all_, &QCheckBox::clicked, this, &TfrmUser::selectAll);
    connect(grant_, &QPushButton::clicked, this, &TfrmUser::grantRights);
    return page;
}

void TfrmUser::showRights() {
    // An id of 0 means no record is selected.
    if (currentId() == 0) return;
    // The user is captured here, so a later grant applies to this user even if the grid selection
    // moves.
    rightsUser_ = currentValue("UName");
    rightsUserId_ = currentId();
    try {
        const QStringList granted = db().column("SELECT Menu FROM theLevel WHERE User_Name = ?", {rightsUser_});
        menus_->clear();
        QSqlQuery q = db().exec("SELECT Menu, MenuName FROM theMenu ORDER BY Menu");
        QString topMenu;
        while (q.next()) {
            const QString code = q.value(0).toString();
            // Each top menu opens with its caption; its separators show as lines, not as rights.
            if (code.left(1) != topMenu) {
                topMenu = code.left(1);
                const size_t m = topMenu.toUInt();
                // A top-menu digit outside the catalogue gets no heading, but its items are still
                // listed.
                if (m < mainMenus().size()) addHeading(menus_, menuCaption(QString::fromUtf8(mainMenus()[m].caption)), true);
            }
            if (catalogueCaption(code) == "-") {
                addHeading(menus_, QStringLiteral("────────"), false);
                continue;
            }
            // The code is kept in the item's data, so grantRights() reads the code and not the
            // shown text.
            auto* item = new QListWidgetItem(code + "&" + q.value(1).toString(), menus_);
            item->setData(Qt::UserRole, code);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(granted.contains(code) ? Qt::Checked : Qt::Unchecked);
        }
    } catch (const DbError& e) {
        ui::message(this, e.message(), "错误", ui::Icon::Error);
        return;
    }
    all_->setChecked(false);
    // The three extra rights are preset from the selected record's flags.
    modify_->setChecked(currentValue("theM") == "是");
    delete_->setChecked(currentValue("theD") == "是");
    export_->setChecked(currentValue("theE") == "是");
    editing_->setText("正在编辑 " + rightsUser_ + " 的权限");
    grant_->setEnabled(true);
    tabs()->setCurrentIndex(1);
}

void TfrmUser::selectAll(bool on) {
    for (int i = 0; i < menus_->count(); ++i)
        if (menus_->item(i)->flags() & Qt::ItemIsUserCheckable)
            menus_->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    // Selecting all also ticks the modify, delete and export rights.
    for (QCheckBox* b : {modify_, delete_, export_}) b->setChecked(on);
}

void TfrmUser::grantRights() {
    if (rightsUser_.isEmpty()) return;
    QStringList codes;
    for (int i = 0; i < menus_->count(); ++i)
        if (menus_->item(i)->checkState() == Qt::Checked) codes << menus_->item(i)->data(Qt::UserRole).toString();
    QString refusal;
    try {
        // The refusal check runs before any write, so a refused grant leaves the stored rights as
        // they were.
        refusal = inTransaction(db(), [&] {
            const QString why = settings::refuseUserGrants(db(), rightsUserId_, codes);
            if (!why.isEmpty()) return why;
            // The stored rights are replaced as a whole: all of the user's rows are removed, then
            // one row is inserted per ticked code.
            db().exec("DELETE FROM theLevel WHERE User_Name = ?", {rightsUser_});
            for (const QString& code : codes)
                db().exec("INSERT INTO theLevel (User_Name, Menu) VALUES (?, ?)", {rightsUser_, code});
            db().exec("UPDATE SUser SET theM = ?, theD = ?, theE = ? WHERE ID = ?",
                      {yesNo(modify_), yesNo(delete_), yesNo(export_), rightsUserId_});
            return QString();
        });
    } catch (const DbError& e) {
        ui::message(this, e.message(), "错误", ui::Icon::Error);
        return;
    }
    if (!refusal.isEmpty()) {
        ui::message(this, refusal);  // the ticks stay for correction
        return;
    }
    ui::message(this, "[" + rightsUser_ + "]" + "的权限赋予成功！");
    grant_->setEnabled(false);
    // Relisting shows the new flags in the grid, with the same user selected.
    relist(rightsUserId_);
    tabs()->setCurrentIndex(0);
}

void TfrmUser::chooseStores() {
    if (currentId() == 0) return;
    // Modal, for the user selected in the grid at this moment.
    TfrmMDLevel dialog(db(), currentValue("UName"), this);
    dialog.exec();
}

}  // namespace fv
