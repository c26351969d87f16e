#include "ui/shop/users.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/services.h"
#include "ui/settings/visible_stores_dialog.h"
#include "ui/kit/message.h"

namespace fv {

namespace {

QString yesNo(const QCheckBox* box) { return box->isChecked() ? "是" : "否"; }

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
           .hints = {"新增用户初始密码为空", "保存后，请在用户列表处鼠标右键设置权限"},
           .checks = {{"MDName", "请选择 门店名称！"}, {"UName", "用户名 不能为空！请重新录入！"}},
           .duplicate = "用户名 添加重复！",
           // Log-in names are unique: a rename onto another user's name is refused too.
           .duplicateOnModify = true,
           .lastRowMessage = "用户只有一个了，不能删除！",
           // A new user has no password and no rights; the password is chosen at the first log-in.
           .newRowValues = {{"UPass", ""}, {"theM", "否"}, {"theD", "否"}, {"theE", "否"}},
           .renamed =
               [](Db& db, const QString& oldName, const QString& newName) {
                   db.exec("UPDATE theLevel SET User_Name = ? WHERE User_Name = ?", {newName, oldName});
               },
           .deleting = [](Db& db, const QString& name) { db.exec("DELETE FROM theLevel WHERE User_Name = ?", {name}); }},
          parent) {
    tabs()->addTab(buildRightsTab(), "权限信息");
    addPopupAction("设置权限 &L", "actRights", [this] { showRights(); });
    addPopupAction("设置查看门店 &M", "actStores", [this] { chooseStores(); });
}

QWidget* TfrmUser::buildRightsTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    menus_ = new QListWidget;
    menus_->setObjectName("menuList");
    // Four columns of items, filled top to bottom.
    menus_->setFlow(QListView::TopToBottom);
    menus_->setWrapping(true);
    menus_->setResizeMode(QListView::Adjust);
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
    grant_->setEnabled(false);
    row->addStretch(1);
    row->addWidget(grant_);
    layout->addLayout(row);

    connect(all_, &QCheckBox::clicked, this, &TfrmUser::selectAll);
    connect(grant_, &QPushButton::clicked, this, &TfrmUser::grantRights);
    return page;
}

void TfrmUser::showRights() {
    if (currentId() == 0) return;
    rightsUser_ = currentValue("UName");
    rightsUserId_ = currentId();
    try {
        const QStringList granted = db().column("SELECT Menu FROM theLevel WHERE User_Name = ?", {rightsUser_});
        menus_->clear();
        QSqlQuery q = db().exec("SELECT Menu, MenuName FROM theMenu ORDER BY Menu");
        while (q.next()) {
            const QString code = q.value(0).toString();
            auto* item = new QListWidgetItem(code + "&" + q.value(1).toString(), menus_);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(granted.contains(code) ? Qt::Checked : Qt::Unchecked);
        }
    } catch (const DbError& e) {
        ui::message(this, e.message(), "错误", ui::Icon::Error);
        return;
    }
    all_->setChecked(false);
    modify_->setChecked(currentValue("theM") == "是");
    delete_->setChecked(currentValue("theD") == "是");
    export_->setChecked(currentValue("theE") == "是");
    grant_->setEnabled(true);
    tabs()->setCurrentIndex(1);
}

void TfrmUser::selectAll(bool on) {
    for (int i = 0; i < menus_->count(); ++i) menus_->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    for (QCheckBox* b : {modify_, delete_, export_}) b->setChecked(on);
}

void TfrmUser::grantRights() {
    if (rightsUser_.isEmpty()) return;
    try {
        Transaction tx(db());
        db().exec("DELETE FROM theLevel WHERE User_Name = ?", {rightsUser_});
        for (int i = 0; i < menus_->count(); ++i)
            if (menus_->item(i)->checkState() == Qt::Checked)
                db().exec("INSERT INTO theLevel (User_Name, Menu) VALUES (?, ?)",
                          {rightsUser_, menus_->item(i)->text().left(3)});
        db().exec("UPDATE SUser SET theM = ?, theD = ?, theE = ? WHERE ID = ?",
                  {yesNo(modify_), yesNo(delete_), yesNo(export_), rightsUserId_});
        tx.commit();
    } catch (const DbError& e) {
        ui::message(this, e.message(), "错误", ui::Icon::Error);
        return;
    }
    ui::message(this, "[" + rightsUser_ + "]" + "的权限赋予成功！");
    grant_->setEnabled(false);
    relist(rightsUserId_);
    tabs()->setCurrentIndex(0);
}

void TfrmUser::chooseStores() {
    if (currentId() == 0) return;
    TfrmMDLevel dialog(db(), currentValue("UName"), this);
    dialog.exec();
}

}  // namespace fv
