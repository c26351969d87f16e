// The dialogs opened from 订单录入 are drawn on a real X server: a display of its own (Xvfb, 1366×768,
// with openbox as the window manager when it is installed) runs the xcb platform; the main window
// is shown as the program shows it, each dialog is opened ten times over the entry screen, dumped
// by window id with xwd a second after it shows, and a window of which 95 % or more of the pixels
// are one colour (a black box in a frame) fails. xwd composes its picture from the windows it finds
// visible; it showed these dialogs black while the entry screen reached outside a main window
// smaller than the screen, although the X server held their pixels. Without Xvfb or xwd the test is
// skipped. The dialogs are opened by the test inside the entry's modal loop, not through the main
// window's tool bar as a user opens them.
#include <QApplication>
#include <QtEndian>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>

#include "app/main_window.h"
#include "orders/order.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/orders/order_entry.h"
#include "ui/orders/order_history.h"
#include "ui/orders/payment_dialog.h"

namespace {

bool g_haveXvfb = false;

// The share of the most frequent colour among the window's pixels, as `xwd -id` dumps them: an
// XWD header of big-endian 32-bit fields, the window name, the colour table, then the rows.
double mostFrequentColourShare(QWidget* window) {
    QProcess xwd;
    xwd.start("xwd", {"-silent", "-id", QString::number(window->winId())});
    if (!xwd.waitForFinished(10000)) return 1.0;
    const QByteArray dump = xwd.readAllStandardOutput();
    if (dump.size() < 100) return 1.0;
    const auto field = [&](int i) { return qFromBigEndian<quint32>(dump.constData() + 4 * i); };
    const quint32 headerSize = field(0), width = field(4), height = field(5), lsbFirst = field(7) == 0,
                  bytesPerLine = field(12), colours = field(19);
    const qint64 start = qint64(headerSize) + qint64(colours) * 12;
    if (width == 0 || height == 0 || bytesPerLine < width * 3 || start + qint64(bytesPerLine) * height > dump.size())
        return 1.0;
    const quint32 bytesPerPixel = bytesPerLine / width;
    QHash<quint32, int> counts;
    int most = 0;
    for (quint32 y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uchar*>(dump.constData() + start + qint64(y) * bytesPerLine);
        for (quint32 x = 0; x < width; ++x) {
            const uchar* p = row + x * bytesPerPixel;
            const quint32 pixel = lsbFirst ? p[0] | p[1] << 8 | p[2] << 16 : p[bytesPerPixel - 3] << 16 | p[bytesPerPixel - 2] << 8 | p[bytesPerPixel - 1];
            most = std::max(most, ++counts[pixel]);
        }
    }
    return double(most) / (double(width) * height);
}

// A display of its own: Xvfb on the first free number, and openbox on it when installed.
class OwnDisplay {
public:
    bool start() {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) return false;
        for (int n = 90; n < 200; ++n) {
            if (QFile::exists(QString("/tmp/.X%1-lock").arg(n)) || QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            server_.start(xvfb, {QString(":%1").arg(n), "-screen", "0", "1366x768x24", "-nolisten", "tcp"});
            if (!server_.waitForStarted()) return false;
            for (int i = 0; i < 100 && !QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n)); ++i) QThread::msleep(50);
            if (server_.state() != QProcess::Running) continue;  // taken meanwhile: try the next number
            name_ = QString(":%1").arg(n);
            qputenv("DISPLAY", name_.toLocal8Bit());
            const QString openbox = QStandardPaths::findExecutable("openbox");
            if (!openbox.isEmpty()) {
                windowManager_.start(openbox, {});
                windowManager_.waitForStarted();
                QThread::msleep(500);
            }
            return true;
        }
        return false;
    }
    ~OwnDisplay() {
        for (QProcess* p : {&windowManager_, &server_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(3000)) p->kill();
            p->waitForFinished(1000);
        }
    }

private:
    QProcess server_, windowManager_;
    QString name_;
};

}  // namespace

class DialogsDrawnTest : public QObject {
    Q_OBJECT
private slots:
    void dialogsOverTheEntryAreDrawn() {
        if (!g_haveXvfb) QSKIP("Xvfb is not installed: no X server to draw on");
        if (QStandardPaths::findExecutable("xwd").isEmpty()) QSKIP("xwd is not installed: nothing reads the windows back");
        fv::test::ShellHome home;
        home.logIn("系统管理员");
        fv::TfrmMain main(*home.db);
        main.showOnScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        fv::TfrmF_In entry(*home.db, &main);
        fv::orders::Order order;

        struct Opener {
            const char* name;
            std::function<void()> open;
        };
        const QList<Opener> openers = {
            {"新增会员", [&] { entry.findChild<QPushButton*>("newMember")->click(); }},
            {"留言", [&] { entry.findChild<QPushButton*>("moreMessage")->click(); }},
            {"收款", [&] { fv::TfrmDD_SK(*home.db, order, fv::orders::PaymentOrigin::Entry, &entry).exec(); }},
            {"历史订单", [&] { fv::TfrmDD_List(*home.db, 0, &entry).exec(); }},
            {"信息提示", [&] { fv::ui::message(&entry, "信息"); }},
        };
        const int rounds = 10;
        QStringList failures;
        int opened = 0;
        // Each opening runs inside the entry's modal loop, as a click there would; a poll reads the
        // dialog a second after it shows and closes it, and the next opening follows.
        QTimer poll;
        QElapsedTimer shownFor;
        QWidget* current = nullptr;
        bool opening = false;  // an opening is queued and its dialog not yet shown
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != &entry) {
                if (modal != current) {
                    current = modal;
                    opening = false;
                    shownFor.start();
                } else if (shownFor.elapsed() >= 1000) {
                    const double share = mostFrequentColourShare(modal);
                    if (share >= 0.95)
                        failures << QString("%1 (%2): %3 % one colour")
                                        .arg(openers[opened / rounds].name, modal->objectName())
                                        .arg(share * 100, 0, 'f', 1);
                    current = nullptr;
                    ++opened;
                    QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
                }
                return;
            }
            if (modal != &entry || opening) return;
            if (opened == rounds * openers.size()) {
                entry.reject();
                return;
            }
            QMetaObject::invokeMethod(&entry, openers[opened / rounds].open, Qt::QueuedConnection);
            opening = true;
        });
        poll.start();
        entry.exec();
        QCOMPARE(opened, rounds * int(openers.size()));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
    }
};

int main(int argc, char** argv) {
    OwnDisplay display;
    g_haveXvfb = display.start();
    if (g_haveXvfb) qputenv("QT_QPA_PLATFORM", "xcb");
    else qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DialogsDrawnTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "xvfb_dialogs_drawn.moc"
