// Program entry: the shop program, or a maintenance option without a window (the command line is
// described in app/startup/command_line.h).
//
// With the environment variable FLORVANE_STARTUP_PROBE set, the shop program skips the splash's
// wait (or, set to "click", clicks the splash away as soon as it shows) and ends as soon as the
// log-in dialog is on screen, or, when the start's check of the database still runs then, as soon
// as the check has ended: the start-up benchmark times that. It writes when the log-in dialog
// showed (milliseconds after the splash's end) and how long the check took.
//
// A start that is refused says why on standard error too; under the probe it shows no box, which
// would wait for a click.
//
// The maintenance options need no display; --print draws its PDF and --demo its pictures with the
// fonts of a GUI application on the offscreen platform unless another one is named.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>
#include <memory>

#include "app/login_dialog.h"
#include "app/main_window.h"
#include "app/program_look.h"
#include "app/restart.h"
#include "app/splash.h"
#include "app/startup/command_line.h"
#include "app/startup/maintenance.h"
#include "app/startup/shop_start.h"
#include "comm/call_handover.h"
#include "session/session.h"
#include "ui/kit/message.h"

namespace {

// --print draws a document and --demo the catalogue's pictures, with fonts.
bool draws(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--print" || QByteArray(argv[i]) == "--demo") return true;
    return false;
}

int maintain(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app;
    if (draws(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("Florvane");
    QCoreApplication::setApplicationVersion(fv::programVersion());
    QCommandLineParser cli;
    fv::addOptions(cli);
    cli.process(*app);
    return fv::runMaintenance(cli);
}

// Says why the program may not start: on standard error, and in a box unless under the probe.
void refuse(const fv::StartRefusal& refusal, bool probe) {
    QTextStream(stderr) << refusal.text << "\n";
    if (probe) return;
    if (refusal.alreadyRunning) fv::ui::message(nullptr, refusal.text, "警告", fv::ui::Icon::Warning);
    else fv::ui::message(nullptr, refusal.text, "错误", fv::ui::Icon::Error);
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
        refuse(*refusal, probe);
        return 1;
    }
    const QString home = start.home();
    fv::Db& db = start.db();
    fv::Session().AppDir = home;
    // Calls handed over by a telephone system reach this copy through its socket from now on.
    fv::comm::CallHandOverServer handOver;
    if (!handOver.listen(home)) fv::logLine("来电接口无法建立：" + handOver.error());

    fv::TfrmMain mainWindow(db);
    mainWindow.setCallHandOver(&handOver);
    fv::TfrmLogin login(db, home);
    fv::TfrmWelcome splash;
    QObject::connect(&mainWindow, &fv::TfrmMain::exitConfirmed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    // The check of the database file, when this start owes one, runs while the splash and the
    // log-in show. A damaged file ends the program as a refused start does.
    std::optional<fv::StartRefusal> damaged;
    // Under the probe the program ends once the log-in dialog has shown and no check runs.
    bool loginShown = false;
    const auto probeEnds = [&] {
        if (probe && loginShown && !start.checkDue()) QCoreApplication::exit(0);
    };
    QElapsedTimer checkTime;
    if (start.checkDue()) {
        login.waitForCheck();
        checkTime.start();
        start.checkInBackground([&](const std::optional<fv::StartRefusal>& refusal) {
            if (probe) QTextStream(stdout) << "database check ended after " << checkTime.elapsed() << " ms\n";
            if (!refusal) {
                login.checkPassed();
                probeEnds();
                return;
            }
            damaged = refusal;
            login.reject();
            QCoreApplication::exit(1);
        });
    }

    QObject::connect(
        &splash, &fv::TfrmWelcome::finished, &app,
        [&] {
            if (damaged) return;
            if (probe) {
                QElapsedTimer sinceSplash;
                sinceSplash.start();
                QTimer::singleShot(0, &login, [&, sinceSplash] {
                    QTextStream(stdout) << (login.isVisible() ? "log-in dialog shown" : "log-in dialog hidden") << " "
                                        << sinceSplash.elapsed() << " ms after the splash\n";
                    loginShown = true;
                    probeEnds();
                });
            }
            if (login.exec() != QDialog::Accepted) {
                if (!damaged) QCoreApplication::quit();
                return;
            }
            mainWindow.startSession();
            mainWindow.showOnScreen();
        },
        Qt::QueuedConnection);
    splash.start();
    if (probe) splash.hurry(qgetenv("FLORVANE_STARTUP_PROBE") == "click");
    const int code = app.exec();
    if (damaged) {
        refuse(*damaged, probe);
        return 1;
    }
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
