// Program entry.
//
//   florvane [--home DIR]                  the shop program: splash, log-in, main window
//   florvane [--home DIR] --maintain       create or upgrade the database, describe it, exit
//   florvane [--home DIR] --status         describe the database without changing it
//   florvane [--home DIR] --set-server HOST PORT DATABASE USER   (password read from standard input)
//
// With the environment variable FLORVANE_STARTUP_PROBE set, the shop program skips the splash's
// wait and ends as soon as the log-in dialog is on screen: the start-up benchmark times that.
//
// The maintenance options need no display.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <cstring>
#include <memory>

#include "app/startup/maintenance.h"
#include "session/session.h"
#include "app/startup/single_instance.h"
#include "app/login_dialog.h"
#include "app/main_window.h"
#include "app/splash.h"
#include "data/home.h"
#include "ui/kit/message.h"

namespace {

void addOptions(QCommandLineParser& cli) {
    cli.setApplicationDescription("Florvane");
    cli.addHelpOption();
    cli.addOption({"home", "程序主目录（数据库、图片、声音所在目录）", "DIR"});
    cli.addOption({"maintain", "建立或升级数据库，显示数据库状态后退出"});
    cli.addOption({"status", "只显示数据库状态，不做升级"});
    cli.addOption({"set-server", "改用 PostgreSQL 服务器：HOST PORT DATABASE USER，密码从标准输入读取"});
    cli.addPositionalArgument("args", "--set-server 的参数");
}

bool wantsMaintenance(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"--maintain", "--status", "--set-server", "--help", "-h", "--help-all"})
            if (std::strcmp(argv[i], option) == 0) return true;
    return false;
}

int maintain(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Florvane");
    QCommandLineParser cli;
    addOptions(cli);
    cli.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        const QString home = fv::resolveHome(cli.value("home"));
        fv::setLogFile(home + "florvane.log");
        out << "主目录：" << home << "\n";
        if (cli.isSet("set-server")) {
            const QStringList a = cli.positionalArguments();
            if (a.size() != 4) {
                err << "用法：florvane --set-server HOST PORT DATABASE USER\n";
                return 2;
            }
            fv::ServerSettings s{a[0], a[1].toInt(), a[2], a[3], QTextStream(stdin).readLine()};
            fv::writeServerSettings(home, s);
            out << QString("已设置服务器 %1:%2，数据库 %3，用户 %4。\n").arg(s.host).arg(s.port).arg(s.database, s.user);
        }
        fv::Db db = fv::openHomeDatabase(home);
        if (!cli.isSet("status")) fv::prepareDatabase(db, out);
        fv::describeDatabase(db, out);
    } catch (const fv::DbError& e) {
        out.flush();
        err << e.message() << "\n";
        return 1;
    } catch (const std::exception& e) {
        out.flush();
        err << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}

int runShop(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("Florvane");
    QGuiApplication::setApplicationDisplayName("Florvane");
    // The program ends when the log-in is abandoned or the main window's exit is confirmed.
    app.setQuitOnLastWindowClosed(false);
    QCommandLineParser cli;
    addOptions(cli);
    cli.process(app);

    QString home;
    std::unique_ptr<fv::Db> db;
    try {
        home = fv::resolveHome(cli.value("home"));
        fv::setLogFile(home + "florvane.log");
    } catch (const std::exception& e) {
        fv::ui::message(nullptr, QString::fromUtf8(e.what()), "错误", fv::ui::Icon::Error);
        return 1;
    }

    fv::SingleInstance instance(home);
    if (!instance.acquire()) {
        fv::ui::message(nullptr, "Florvane 已经打开了！", "警告", fv::ui::Icon::Warning);
        return 1;
    }

    try {
        db = std::make_unique<fv::Db>(fv::openHomeDatabase(home));
        QString report;
        QTextStream out(&report);
        fv::prepareDatabase(*db, out);
    } catch (const fv::DbError& e) {
        fv::ui::message(nullptr, e.message(), "错误", fv::ui::Icon::Error);
        return 1;
    } catch (const std::exception& e) {
        fv::ui::message(nullptr, QString::fromUtf8(e.what()), "错误", fv::ui::Icon::Error);
        return 1;
    }
    fv::Session().AppDir = home;

    const bool probe = qEnvironmentVariableIsSet("FLORVANE_STARTUP_PROBE");
    fv::TfrmMain mainWindow(*db);
    fv::TfrmLogin login(*db, home);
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
            const QScreen* screen = QGuiApplication::primaryScreen();
            if (screen && screen->availableGeometry().height() < 630) mainWindow.showMaximized();
            else mainWindow.show();
        },
        Qt::QueuedConnection);
    splash.start();
    if (probe)
        QTimer::singleShot(0, &splash, [&splash] {
            while (!splash.isFinished()) splash.tick();
        });
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (wantsMaintenance(argc, argv)) return maintain(argc, argv);
    return runShop(argc, argv);
}
