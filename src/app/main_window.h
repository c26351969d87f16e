// The main window: a multi-document frame with the rights-driven menu, the tool bar, the status
// bar, the eight reminder counters, the hidden incoming-number field and the device log of the
// caller ID.
//
// When the shop's 开启来电显示 is on, the log-in switches the caller-ID sources of this
// workstation on (comm/call_sources.h); closing the window switches them off. Each checked
// number a source reports is written into the incoming-number field, and a number of a length
// that opens the pop-up opens a new 来电弹屏 (ui/comm/caller_popup.h).
#pragma once

#include <QMainWindow>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "session/reminders.h"
#include "ui/kit/sound.h"
#include "data/db.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QMenu;

namespace fv {

namespace comm {
class CallHandOverServer;
class CallSource;
}  // namespace comm

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(Db& db, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // After a successful log-in: reveals the menu items the user's grants name, fills the status
    // bar, counts the reminders and plays the reminder sound when one of them asks for it.
    void startSession();
    // Shows the window filling the screen. Every list opens maximised inside it and the entry
    // screens are centred on it, so that no modal screen reaches outside the window that owns it.
    void showOnScreen();
    // Reveals the top-level menus and items of these menu codes ("000", "700", …).
    void applyRights(const QStringList& codes);

    // Recounts the reminder counters (after a screen changed orders, members or stock).
    void mySum();
    // Closes every open child-window screen (staff too: a screen left open behind the next one
    // would come up again when that one closes).
    void myfrmClose();
    // Runs the handler of a menu item. With checkRight (tool bar, counters) nothing happens unless
    // the item is visible to the user. Tool-bar buttons and counters follow their items: hidden
    // (tool bar) or greyed (counters) without the right, greyed while the screen is not built.
    void runMenuItem(const QString& menu, const QString& item, bool checkRight = false);

    QMdiArea* mdiArea() const { return mdi_; }
    QMenu* topMenu(const QString& caption) const;
    // The action of a menu item (a sub-menu's action for the monthly reports), or null.
    QAction* itemAction(const QString& menu, const QString& item) const;
    // Whether the user can see the item: the item and its top-level menu are visible.
    bool itemVisible(const QString& menu, const QString& item) const;
    const ReminderCounts& reminderCounts() const { return counts_; }
    int callerPopupCount() const { return callerPopups_; }

    // The program's hand-over socket for calls from a telephone system (set before the log-in).
    void setCallHandOver(comm::CallHandOverServer* server) { handOver_ = server; }
    // Switches the caller-ID sources of this workstation on (after a log-in with 开启来电显示 on).
    void startCallerId();
    void stopCallerId();
    QListWidget* deviceLog() const { return deviceLog_; }

    // Opens the caller pop-up for a number written into the incoming-number field; the default
    // opens 来电弹屏 with the buttons the user's rights allow.
    std::function<void(const QString& number)> openCallerPopup;
    // Plays the reminder sound (a file or the built-in chime) once; the default uses the media
    // player when there is one, and stays silent when nothing can play.
    std::function<void(const QString& file)> playSound;

signals:
    // The user confirmed leaving the program.
    void exitConfirmed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    QWidget* buildReminderPanel();
    // Shows, hides, enables or disables the tool bar and the counters' buttons like their items.
    void syncShortcuts();
    void openScreen(const QString& menu, const QString& item);
    void showAbout();
    void showHelp();
    void incomingNumberChanged(const QString& text);
    void showMsg(const QString& line);
    void showCallerPopup(const QString& number);

    Db& db_;
    QMdiArea* mdi_;
    QLineEdit* incomingNumber_;
    QVector<QMenu*> menus_;                 // the ten top menus, then 帮助
    QVector<QVector<QAction*>> items_;      // per top menu, one action per position
    std::array<QLabel*, 6> statusPanels_{};
    std::array<QLabel*, 8> counterLabels_{};
    struct Shortcut {  // a tool-bar button or a counter's "查看" button, and the item it runs
        QAction* toolButton;
        QWidget* counterButton;
        QString menu, item;
    };
    QVector<Shortcut> shortcuts_;
    ReminderCounts counts_;
    int callerPopups_ = 0;
    QListWidget* deviceLog_;
    comm::CallHandOverServer* handOver_ = nullptr;
    std::vector<std::unique_ptr<comm::CallSource>> callSources_;
    ui::SoundPlayer* player_;
};

}  // namespace fv
