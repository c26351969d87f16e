/*
 * The program's main window: it builds a menu bar from the menu catalogue, a tool bar, a panel of
 * eight reminder counters and a six-panel status bar, and routes every menu item, tool button and
 * counter button through runMenuItem to the screen registry. menus_ and items_ hold the actions in
 * catalogue order, so a right code's menu and item numbers index them directly. All catalogue
 * menus and items start hidden except the kShop menu and its exit item, and startSession, called
 * after the log-in, reveals the granted ones, fills the status bar, counts the reminders and
 * starts the caller-ID sources. setCallHandOver must come before startSession, because
 * startCallerId hands handOver_ to the call sources. Caller numbers travel from the sources into
 * the hidden incomingNumber_ edit, whose textChanged opens the caller popup.
 */
#include "app/main_window.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "app/about_dialog.h"
#include "app/user_guide.h"
#include "comm/call_sources.h"
#include "comm/caller_number.h"
#include "ui/comm/caller_popup.h"
#include "ui/kit/printer.h"
#include "session/login.h"
#include "session/session.h"
#include "app/screen_registry.h"
#include "data/lunar/lunar.h"
#include "data/menu_catalogue.h"
#include "reports/monthly_reports.h"
#include "ui/kit/message.h"
#include "ui/kit/reminder_recount.h"
#include "ui/reports/monthly_report_run.h"

namespace fv {

namespace {

// Compared against the action data that buildMenus stores, which is the menuCaption form of the
// catalogue text, so these must equal that form exactly or the comparisons in buildMenus and
// runMenuItem silently never match.
const QString kShop = "花店";
const QString kExit = "退出";
const QString kHelp = "帮助";
const QString kAbout = "关于";
const QString kPrinterSetup = "打印设置";
const QString kReports = "报表";

// Positions of the monthly-report sub-menus in the report menu.
bool isMonthlyReport(int menu, int position) {
    // Only menu 7 has sub-menus: for example position 2 of menu 7 becomes a sub-menu filled from
    // the monthly reports, while position 1 stays a plain item.
    static const QList<int> monthly = {0, 2, 3, 4, 6, 7, 8, 10, 12, 13, 15, 16, 17, 19};
    return menu == 7 && monthly.contains(position);
}

// The help menu's texts with their keyboard letters, beside the plain captions above.
const QString kHelpMenu = "帮助【&H】";
// runMenuItem shows the about box when the stripped caption equals kAbout, and help for any other
// caption in this list.
const QStringList kHelpItems = {"帮助 &H", "关于 &A"};

// menu and item name the menu item whose visibility and enabled state the button copies and which
// runMenuItem runs; caption is only the button text.
struct ToolButton {
    const char* caption;
    const char* menu;
    const char* item;
};

// Buttons appear in this order; each runs its item with checkRight set, so a button whose item is
// hidden does nothing even if clicked.
constexpr ToolButton kToolBar[] = {
    {"订单录入", "订单", "订单录入"},     {"会员管理", "会员", "会员管理"},
    {"未送订单", "订单", "未送订单提醒"}, {"未取订单", "订单", "未取订单提醒"},
    {"应收订单", "订单", "应收订单提醒"}, {"花器回收", "订单", "花器回收提醒"},
    {"生日提醒", "会员", "生日提醒"},     {"纪念提醒", "会员", "纪念日提醒"},
    {"进货录入", "花材", "进货录入"},     {"销售录入", "花材", "销售录入"},
    {"库存查询", "花材", "花材库存查询"}, {"花艺录入", "花艺", "花艺录入"},
    {"支出录入", "资金", "支出录入"},     {"资金记录", "资金", "资金流动记录"},
    {"营业报表", "报表", "营业报表"},     {"帮助", "帮助", "帮助"},
};

// reminder selects the count shown beside caption; menu and item work as in ToolButton.
struct Counter {
    Reminder reminder;
    const char* caption;
    const char* menu;
    const char* item;
};

// The counters as they appear, each with the menu item its picture runs.
constexpr Counter kCounters[] = {
    {Reminder::Undelivered, "未送订单提醒", "订单", "未送订单提醒"},
    {Reminder::Receivable, "应收订单提醒", "订单", "应收订单提醒"},
    {Reminder::Birthdays, "7天内客户生日提醒", "会员", "生日提醒"},
    {Reminder::Anniversaries, "7天内客户纪念日提醒", "会员", "纪念日提醒"},
    {Reminder::Vases, "花器回收提醒", "订单", "花器回收提醒"},
    {Reminder::MaterialStock, "花材负库存提醒", "花材", "花材库存查询"},
    {Reminder::NotPickedUp, "未取订单提醒", "订单", "未取订单提醒"},
    {Reminder::ArrangementStock, "花艺负库存提醒", "花艺", "花艺库存查询"},
};

// Indexed by QDate::dayOfWeek() minus one: Monday (1) takes the first entry and Sunday (7) the
// last.
const char* const kWeekdays[] = {"  星期一", "  星期二", "  星期三", "  星期四", "  星期五", "  星期六", "  星期日"};

}  // namespace

TfrmMain::TfrmMain(Db& db, QWidget* parent) : QMainWindow(parent), db_(db) {
    setObjectName("TfrmMain");
    setWindowTitle("Florvane");
    resize(1024, 700);

    // Built before the menus so that the reminder panel, made in the layout below, can sit beside
    // it.
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName("mdiArea");
    // A hidden edit used as a relay: sources write numbers into it and its textChanged drives
    // incomingNumberChanged.
    incomingNumber_ = new QLineEdit(this);
    incomingNumber_->setObjectName("incomingNumber");
    incomingNumber_->hide();
    connect(incomingNumber_, &QLineEdit::textChanged, this, &TfrmMain::incomingNumberChanged);
    // The device log: one line per event of the caller-ID sources; not shown on this layout.
    deviceLog_ = new QListWidget(this);
    deviceLog_->setObjectName("deviceLog");
    deviceLog_->hide();
    // Replaceable hook; incomingNumberChanged calls it only when it is set.
    openCallerPopup = [this](const QString& number) { showCallerPopup(number); };

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    // buildReminderPanel only appends its counter buttons to shortcuts_; their state is first
    // synced by buildToolBar, after buildMenus has made the actions that syncShortcuts looks up.
    layout->addWidget(buildReminderPanel());
    layout->addWidget(mdi_, 1);
    setCentralWidget(central);

    buildMenus();
    buildToolBar();
    buildStatusBar();

    player_ = new ui::SoundPlayer(this);
    // Replaceable hook used by startSession for the reminder sound.
    playSound = [this](const QString& file) { player_->play(file); };
    // Screens that change members, orders or stock recount the counters when they close.
    ui::setReminderRecount([this] { mySum(); });
}

// Unregistered before the child windows go, so that no closing screen recounts on a main
// window that is being destroyed.
TfrmMain::~TfrmMain() {
    ui::setReminderRecount({});
    stopCallerId();
}

// Top menus are keyed by their stripped caption in menuAction data, and items by theirs in action
// data; itemAction and topMenu find them by that data, not by the displayed text with its keyboard
// letters.
void TfrmMain::buildMenus() {
    const auto& catalogue = mainMenus();
    for (int m = 0; m < int(catalogue.size()); ++m) {
        const QString text = QString::fromUtf8(catalogue[m].caption);
        const QString top = menuCaption(text);
        QMenu* menu = menuBar()->addMenu(text);
        menu->setObjectName("menu" + QString::number(m));
        menu->menuAction()->setData(top);
        // Only the kShop menu is visible before rights are applied; applyRights reveals the
        // others.
        menu->menuAction()->setVisible(top == kShop);
        QVector<QAction*> actions;
        for (int i = 0; i < int(catalogue[m].items.size()); ++i) {
            const QString itemText = QString::fromUtf8(catalogue[m].items[i]);
            const QString caption = menuCaption(itemText);
            QAction* action = nullptr;
            if (caption == "-") {
                // Separators are kept in items_ so that item positions stay equal to catalogue
                // positions, which the right codes rely on.
                action = menu->addSeparator();
            } else if (isMonthlyReport(m, i)) {
                QMenu* sub = menu->addMenu(itemText);
                for (const reports::MonthlyReport& r : reports::monthlyReports()) {
                    if (r.group != caption) continue;
                    const reports::MonthlyReport* report = &r;
                    connect(sub->addAction(r.item), &QAction::triggered, this,
                            [this, report] { ui::openMonthlyReport(this, db_, *report); });
                }
                action = sub->menuAction();
                // Hidden like other items until a right reveals it.
                action->setVisible(false);
                // A sub-menu without statistics is greyed like any other item not built.
                action->setEnabled(!sub->actions().isEmpty());
            } else {
                action = menu->addAction(itemText);
                // The exit item is the only item visible before rights are applied; printer setup
                // is enabled without a registered screen but still waits for a right to show.
                const bool always = top == kShop && caption == kExit;
                action->setVisible(always);
                const bool builtIn = top == kShop && caption == kPrinterSetup;
                // An item with no built screen stays greyed even after a right makes it visible.
                action->setEnabled(always || builtIn || screenBuilt(top, caption));
                connect(action, &QAction::triggered, this, [this, top, caption] { runMenuItem(top, caption); });
            }
            action->setData(caption);
            actions.append(action);
        }
        menus_.append(menu);
        items_.append(actions);
    }

    // The help menu never has its visibility changed here, so it shows for every user; it is
    // appended last so that applyRights, bounded by the catalogue's size, never reaches it.
    QMenu* help = menuBar()->addMenu(kHelpMenu);
    help->setObjectName("menuHelp");
    help->menuAction()->setData(kHelp);
    QVector<QAction*> helpItems;
    for (const QString& text : kHelpItems) {
        const QString caption = menuCaption(text);
        QAction* action = help->addAction(text);
        action->setData(caption);
        connect(action, &QAction::triggered, this, [this, caption] { runMenuItem(kHelp, caption); });
        helpItems.append(action);
    }
    menus_.append(help);
    items_.append(helpItems);

    // F10 takes the keyboard to the menu bar: the first menu the user sees opens, and the arrow
    // keys and the letters go on from there.
    auto* f10 = new QShortcut(Qt::Key_F10, this);
    // Picks the first visible and enabled top action, which before rights is normally the kShop
    // menu.
    connect(f10, &QShortcut::activated, this, [this] {
        for (QAction* top : menuBar()->actions())
            if (top->isVisible() && top->isEnabled()) {
                menuBar()->setActiveAction(top);
                return;
            }
    });
}

void TfrmMain::buildToolBar() {
    QToolBar* bar = addToolBar("工具栏");
    bar->setObjectName("toolBar");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolButton& b : kToolBar) {
        const QString menu = QString::fromUtf8(b.menu), item = QString::fromUtf8(b.item);
        QAction* action = bar->addAction(QString::fromUtf8(b.caption));
        connect(action, &QAction::triggered, this, [this, menu, item] { runMenuItem(menu, item, true); });
        shortcuts_.append({action, nullptr, menu, item});
    }
    syncShortcuts();
}

// Tool actions and counter buttons share the list; each entry fills exactly one of the two
// pointers.
void TfrmMain::syncShortcuts() {
    for (const Shortcut& s : shortcuts_) {
        QAction* item = itemAction(s.menu, s.item);
        const bool visible = itemVisible(s.menu, s.item);
        // itemVisible is false when the item is missing, so the short-circuit keeps a null action
        // from being dereferenced.
        const bool enabled = visible && item->isEnabled();
        // The tool bar shows what the menus show; a counter stays in place but greys out.
        if (s.toolButton) {
            s.toolButton->setVisible(visible);
            s.toolButton->setEnabled(enabled);
        }
        if (s.counterButton) s.counterButton->setEnabled(enabled);
    }
}

void TfrmMain::buildStatusBar() {
    // Only the last panel takes the stretch, filling the rest of the bar.
    static const int widths[6] = {200, 120, 200, 120, 100, 50};
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName("statusPanel" + QString::number(i));
        panel->setMinimumWidth(widths[i]);
        statusBar()->addWidget(panel, i == 5 ? 1 : 0);
        statusPanels_[i] = panel;
    }
}

QWidget* TfrmMain::buildReminderPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName("reminderPanel");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    // Eight rows, matching kCounters and the size of counterLabels_; mySum fills the labels in the
    // same order.
    for (int i = 0; i < 8; ++i) {
        const Counter& c = kCounters[i];
        auto* caption = new QLabel(QString::fromUtf8(c.caption), panel);
        auto* count = new QLabel("0", panel);
        count->setObjectName("reminderCount" + QString::number(i));
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* open = new QToolButton(panel);
        open->setObjectName("reminderButton" + QString::number(i));
        open->setText("查看");
        open->setToolTip(QString::fromUtf8(c.caption));
        const QString menu = QString::fromUtf8(c.menu), item = QString::fromUtf8(c.item);
        connect(open, &QToolButton::clicked, this, [this, menu, item] { runMenuItem(menu, item, true); });
        shortcuts_.append({nullptr, open, menu, item});
        grid->addWidget(caption, i, 0);
        grid->addWidget(count, i, 1);
        grid->addWidget(open, i, 2);
        counterLabels_[i] = count;
    }
    // An empty stretching row below the counters keeps them packed at the top.
    grid->setRowStretch(8, 1);
    return panel;
}

// Each code has three characters: the first is the menu index and the other two the item index, so
// "712" reveals item 12 of menu 7 and its menu. Codes of another length, out-of-range indexes or
// separators are skipped. Rights only ever show actions and never hide them.
void TfrmMain::applyRights(const QStringList& codes) {
    for (const QString& code : codes) {
        if (code.size() != 3) continue;
        const int m = code.left(1).toInt();
        const int i = code.mid(1).toInt();
        if (m < 0 || m >= int(mainMenus().size()) || i < 0 || i >= items_[m].size()) continue;
        if (items_[m][i]->isSeparator()) continue;
        menus_[m]->menuAction()->setVisible(true);
        items_[m][i]->setVisible(true);
    }
    syncShortcuts();
}

void TfrmMain::startSession() {
    try {
        // On a database error the box is shown and the session goes on with only the default items
        // visible.
        applyRights(login::grantedCodes(db_, Session().UserName));
    } catch (const DbError& e) {
        ui::message(this, e.message(), "错误", ui::Icon::Error);
    }

    const SessionData& s = Session();
    const QDate work = s.workDate();
    statusPanels_[0]->setText("Florvane " + s.DName);
    statusPanels_[1]->setText("当前登录用户：");
    statusPanels_[2]->setText(s.StoreName + "  " + s.UserName);
    statusPanels_[3]->setText("当前营业日期：");
    statusPanels_[4]->setText(s.WorkDate);
    // An invalid work date gives weekday 0, so no weekday text is appended.
    const int weekday = work.isValid() ? work.dayOfWeek() : 0;
    statusPanels_[5]->setText(lunar::lunarText(work) +
                              (weekday >= 1 ? QString::fromUtf8(kWeekdays[weekday - 1]) : QString()));

    mySum();
    // The sound plays only when the fresh counts ask for it and a player hook is set.
    if (counts_.soundWanted() && playSound) playSound(ui::reminderSound(s.AppDir));
    // Caller ID starts only when the session flag holds exactly the text "True".
    if (s.LDXS == "True") startCallerId();
}

void TfrmMain::startCallerId() {
    // Stopping first keeps a repeated start from leaving earlier sources running alongside the new
    // ones.
    stopCallerId();
    callSources_ = comm::callSources(comm::readCallerIdSettings(Session().AppDir), handOver_);
    bool failed = false;
    for (const auto& source : callSources_) {
        connect(source.get(), &comm::CallSource::logged, this, &TfrmMain::showMsg);
        // An arriving number sets the hidden edit's text, which reaches incomingNumberChanged
        // through textChanged.
        connect(source.get(), &comm::CallSource::numberArrived, incomingNumber_, &QLineEdit::setText);
        // Every source is started even after one fails, so a failure only costs the failing
        // device.
        if (!source->start()) failed = true;
    }
    // The program goes on without the device; the box is shown once per log-in.
    if (failed) ui::message(this, "请检查来电显示设备是否已经插入并安装了驱动！");
}

void TfrmMain::stopCallerId() {
    for (const auto& source : callSources_) source->stop();
    callSources_.clear();
}

void TfrmMain::showMsg(const QString& line) {
    // The log keeps the latest lines only.
    if (deviceLog_->count() >= 1000) delete deviceLog_->takeItem(0);
    deviceLog_->addItem(line);
    deviceLog_->setCurrentRow(deviceLog_->count() - 1);
}

void TfrmMain::showCallerPopup(const QString& number) {
    // The popup's rights are the visibility of the matching menu items, so it offers only what the
    // user could open from the menus.
    const CallerRights rights{itemVisible("订单", "订单录入"), itemVisible("会员", "会员管理"),
                              itemVisible("订单", "订单查询")};
    // Parented to the main window, which owns the popup from then on.
    auto* popup = new TfrmLDTP(db_, number, rights, this);
    popup->show();
    popup->raise();
}

void TfrmMain::mySum() {
    try {
        counts_ = fv::mySum(db_, Session());
    } catch (const DbError& e) {
        ui::message(this, e.message(), "错误", ui::Icon::Error);
        return;
    }
    // On a database error the labels keep their previous values because of the early return above.
    for (int i = 0; i < 8; ++i) counterLabels_[i]->setText(QString::number(counts_[kCounters[i].reminder]));
}

void TfrmMain::myfrmClose() {
    // close() on a sub-window with WA_DeleteOnClose only schedules its deletion, so it would still
    // be listed in the frame until then.
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        sub->close();
        // Take it out of the frame now, so that the next screen finds the frame empty.
        if (sub->testAttribute(Qt::WA_DeleteOnClose) && !sub->isVisible()) mdi_->removeSubWindow(sub);
    }
}

QMenu* TfrmMain::topMenu(const QString& caption) const {
    for (QMenu* m : menus_)
        if (m->menuAction()->data().toString() == caption) return m;
    return nullptr;
}

QAction* TfrmMain::itemAction(const QString& menu, const QString& item) const {
    for (int m = 0; m < menus_.size(); ++m) {
        // Menus are matched by their stripped caption, and items skip separators, whose data also
        // holds the caption "-".
        if (menus_[m]->menuAction()->data().toString() != menu) continue;
        for (QAction* a : items_[m])
            if (!a->isSeparator() && a->data().toString() == item) return a;
    }
    return nullptr;
}

bool TfrmMain::itemVisible(const QString& menu, const QString& item) const {
    QMenu* top = topMenu(menu);
    QAction* action = itemAction(menu, item);
    return top && action && top->menuAction()->isVisible() && action->isVisible();
}

void TfrmMain::runMenuItem(const QString& menu, const QString& item, bool checkRight) {
    // These two close the open screens even when the user may not open them.
    if ((menu == "花艺" && item == "花艺录入") || (menu == kReports && item == "营业报表")) myfrmClose();
    if (checkRight && !itemVisible(menu, item)) return;

    if (menu == kShop && item == kExit) {
        close();
        return;
    }
    if (menu == kShop && item == kPrinterSetup) {
        myfrmClose();
        ui::showPrinterSetup(this);
        return;
    }
    if (menu == kHelp) {
        myfrmClose();
        if (item == kAbout) showAbout();
        else showHelp();
        return;
    }
    // When stock keeping is not enabled in the session, the stock query is replaced by a hint and
    // no screen opens.
    if (menu == "花材" && item == "花材库存查询" && Session().DKC != "True") {
        myfrmClose();
        ui::message(this, "请在 花店 菜单 里 本店信息 里 启用 花材和花艺库存！");
        return;
    }
    openScreen(menu, item);
}

void TfrmMain::showOnScreen() { showMaximized(); }

// A Child entry opens maximised inside the frame; a dialog runs modally and is deleted when exec
// returns; any other widget becomes an application-modal top-level window centred on the main
// window and deletes itself on close.
void TfrmMain::openScreen(const QString& menu, const QString& item) {
    myfrmClose();
    const ScreenEntry* entry = findScreen(menu, item);
    // Unregistered items or entries without a factory do nothing, after the frame has still been
    // cleared.
    if (!entry || !entry->factory) return;

    if (entry->mode == OpenMode::Child) {
        // Made without a parent because addSubWindow gives it the sub-window as its parent.
        QWidget* screen = entry->factory(db_, nullptr);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = mdi_->addSubWindow(screen);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
        return;
    }
    QWidget* screen = entry->factory(db_, this);
    if (auto* dialog = qobject_cast<QDialog*>(screen)) {
        dialog->exec();
        delete dialog;
        return;
    }
    screen->setParent(this, Qt::Window);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->setWindowModality(Qt::ApplicationModal);
    screen->move(geometry().center() - screen->rect().center());
    screen->show();
}

void TfrmMain::showAbout() {
    TfrmAbout about(this);
    about.exec();
}

void TfrmMain::showHelp() {
    const QString manual = userGuideFile(Session().AppDir);
    if (manual.isEmpty()) {
        // The message names the expected path by joining AppDir directly, so AppDir is expected to
        // end in a separator.
        ui::message(this, "没有找到帮助文件：" + Session().AppDir + "Help/index.html");
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(manual));
}

void TfrmMain::incomingNumberChanged(const QString& text) {
    if (!comm::opensCallerPopup(text)) return;
    // Counted even when no popup hook is set.
    ++callerPopups_;
    if (openCallerPopup) openCallerPopup(text);
    // Clearing lets the same number arriving again change the text once more and open another
    // popup.
    incomingNumber_->clear();
}

// The main function sets quitOnLastWindowClosed to false, so closing this window alone does not
// end the program; the exitConfirmed signal, connected in main to quit, does.
void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!ui::ask(this, "您确认要退出 Florvane 吗？ ^_^ ", "确认退出")) {
        // Declining keeps the window and every open screen as they were.
        event->ignore();
        return;
    }
    myfrmClose();
    stopCallerId();
    event->accept();
    emit exitConfirmed();
}

}  // namespace fv
