// Measures the resident memory of the main window after a log-in: opens the shop database of
// the home folder given as the only argument, logs the administrator in as the log-in dialog
// would, shows the main window with its counters and prints "rss_kb <n>" and "peak_kb <n>".
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include "session/session.h"
#include "app/main_window.h"
#include "data/home.h"

namespace {

// A "VmRSS:"-style line of /proc/self/status, in kB.
long statusKb(const char* key) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').first().toLong();
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: main_window_probe HOME yyyy-mm-dd\n";
        return 2;
    }
    const QString home = QString::fromLocal8Bit(argv[1]);
    fv::Db db = fv::openHomeDatabase(home);
    fv::Session() = fv::loadSession(db, "系统管理员", QString(), QDate::fromString(argv[2], "yyyy-MM-dd"), home);

    fv::TfrmMain window(db);
    window.startSession();
    window.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300) app.processEvents(QEventLoop::AllEvents, 50);

    QTextStream(stdout) << "rss_kb " << statusKb("VmRSS:") << "\npeak_kb " << statusKb("VmHWM:") << "\n";
    return 0;
}
