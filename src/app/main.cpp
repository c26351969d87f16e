// Program entry: the shop program, or a maintenance option without a window (the command line is
// described in app/startup/command_line.h).
//
// With the environment variable FLORVANE_STARTUP_PROBE set, the shop program skips the splash's
// wait (or, set to "click", clicks the splash away as soon as it shows) and ends as soon as the
// log-in dialog is on screen: the start-up benchmark times that.
//
// A start that is refused says why on standard error too; under the probe it shows no box, which
// would wait for a click.
//
// The maintenance options need no display.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include "app/login_dialog.h"
#include "app/main_window.h"
#include "app/program_look.h"
#include "app/restart.h"
#include "app/splash.h"
#include "app/startup/command_line.h"
#include "app/startup/maintenance.h"
#include "app/startup/shop_start.h"
#include "session/session.h"
#include "ui/kit/message.h"

namespace {

int maintain(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Florvane");
    QCommandLineParser cli;
    fv::addOptions(cli);
    cli.process(app);
    return fv::runMaintenance(cli);
}

int runShop(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("Florvane");
    fv::applyProgramLook(app);
    // The program ends when the log-in is abandoned or the main window's exit is confirmed.
    app.setQuitOnLastWindowClosed(false);
    QCommandLineParser cli;
    fv::addOptions(cli);
    cli.process(app);
    const bool probe = qEnvironmentVariableIsSet("FLORVANE_STARTUP_PROBE");

    fv::ShopStart start;
    if (const auto refusal = start.open(cli.value("home"))) {
        QTextStream(stderr) << refusal->text << "\n";
        if (!probe) {
            if (refusal->alreadyRunning) fv::ui::message(nullptr, refusal->text, "警告", fv::ui::Icon::Warning);
            else fv::ui::message(nullptr, refusal->text, "错误", fv::ui::Icon::Error);
        }
        return 1;
    }
    const QString home = start.home();
    fv::Db& db = start.db();
    fv::Session().AppDir = home;

    fv::TfrmMain mainWindow(db);
    fv::TfrmLogin login(db, home);
    fv::TfrmWelcome splash;
    QObject::connect(&mainWindow, &fv::TfrmMain::exitConfirmed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(
        &splash, &fv::TfrmWelcome::finished, &app,
        [&] {
            if (probe)
                QTimer::singleShot(0, &login, [&login] {
                    QTextStream(stdout) << (login.isVisible() ? "log-in dialog shown\n" : "log-in dialog hidden\n");
                    QCoreApplication::exit(0);
                });
            if (login.exec() != QDialog::Accepted) {
                QCoreApplication::quit();
                return;
            }
            mainWindow.startSession();
            mainWindow.showOnScreen();
        },
        Qt::QueuedConnection);
    splash.start();
    if (probe) splash.hurry(qgetenv("FLORVANE_STARTUP_PROBE") == "click");
    const int code = app.exec();
    start.finish();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (fv::wantsMaintenance(argc, argv)) return maintain(argc, argv);
    const int code = runShop(argc, argv);
    // After a setting that needs a new log-in; the lock and the database are let go of by now.
    fv::startAgainIfAsked();
    return code;
}
