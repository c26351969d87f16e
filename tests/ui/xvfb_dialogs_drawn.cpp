// The dialogs opened from 订单录入 are drawn on a real X server: a display of its own (Xvfb, 1366×768,
// with openbox as the window manager when it is installed) runs the xcb platform; each dialog is
// opened ten times over the entry screen, its window is read back from the X server after a second,
// and a window of which 95 % or more of the pixels are one colour (a black box in a frame) fails.
// Without Xvfb the test is skipped. The dialogs are opened by the test inside the entry's modal loop,
// not through the main window's tool bar as a user opens them.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>

#include "orders/order.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/orders/order_entry.h"
#include "ui/orders/order_history.h"
#include "ui/orders/payment_dialog.h"

namespace {

bool g_haveXvfb = false;

// The share of the most frequent colour among the window's pixels, as the X server holds them.
double mostFrequentColourShare(QWidget* window) {
    const QImage image = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    if (image.isNull() || image.width() * image.height() == 0) return 1.0;
    QHash<QRgb, int> counts;
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) most = std::max(most, ++counts[line[x]]);
    }
    return double(most) / (image.width() * image.height());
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
        fv::test::ShellHome home;
        home.logIn("系统管理员");
        QWidget main;
        main.resize(1024, 700);
        main.show();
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
