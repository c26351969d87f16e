// Program entry. Until the main window exists, the program prepares the home folder's database
// (creating it with its default rows, or upgrading it) and prints what it did.
//
//   florvane [--home DIR] [--status]
//   florvane [--home DIR] --set-server HOST PORT DATABASE USER   (password read from standard input)
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "app/core/maintenance.h"
#include "data/home.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Florvane");
    QCommandLineParser cli;
    cli.setApplicationDescription("Florvane");
    cli.addHelpOption();
    cli.addOption({"home", "程序主目录（数据库、图片、声音所在目录）", "DIR"});
    cli.addOption({"status", "只显示数据库状态，不做升级"});
    cli.addOption({"set-server", "改用 PostgreSQL 服务器：HOST PORT DATABASE USER，密码从标准输入读取"});
    cli.addPositionalArgument("args", "--set-server 的参数");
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
