// Every screen of the registry fits a 1366×768 display with a task bar (1366×720): opened as the
// main window opens it (a child window maximised inside the main window, or a window of its own),
// each visible control lies inside the window and inside every box around it. A control inside a
// scrolling body counts as inside when the body holds it (it is reached by scrolling).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>

#include "app/main_window.h"
#include "app/screen_registry.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"

namespace {

const QSize kScreen(1366, 720);
// What a window manager's title bar and borders take from the screen.
const QSize kFrame(12, 36);

bool isControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

// Whether the widget is the body of a scroll area: its parent (the view port) shows a part of it.
bool isScrolledBody(const QWidget* w) {
    const QWidget* port = w->parentWidget();
    const auto* area = port ? qobject_cast<const QScrollArea*>(port->parentWidget()) : nullptr;
    return area && area->widget() == w;
}

// The visible controls that lie outside a box around them and the labels that cannot show all
// of their text, as "objectName 'text' (class)".
void hiddenControls(const QWidget* top, const QWidget* w, QStringList& out) {
    for (const QObject* o : w->children()) {
        const auto* child = qobject_cast<const QWidget*>(o);
        if (!child || child->isWindow() || !child->isVisible()) continue;
        const QString name = QString("%1 '%2' (%3)").arg(child->objectName(), child->property("text").toString(),
                                                          child->metaObject()->className());
        if (const auto* label = qobject_cast<const QLabel*>(child)) {
            // A label shows all of its text.
            const bool cut = label->wordWrap() ? label->height() < label->heightForWidth(label->width())
                                               : label->width() < label->minimumSizeHint().width();
            if (cut) out << name + " cut";
        }
        if (!isControl(child)) {
            hiddenControls(top, child, out);
            continue;
        }
        // From the control out to the window, each box must hold the part inside it.
        QRect r = child->rect();
        for (const QWidget* c = child; c != top; c = c->parentWidget()) {
            r.translate(c->pos());
            const QWidget* box = c->parentWidget();
            if (isScrolledBody(c)) break;  // reached by scrolling; the scroll area is checked itself
            if (!QRect(QPoint(0, 0), box->size()).contains(r)) {
                out << name;
                break;
            }
        }
    }
}

}  // namespace

class ScreensFitTest : public QObject {
    Q_OBJECT
private slots:
    void everyScreenFits_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        for (const fv::ScreenEntry& e : fv::screenRegistry())
            if (e.factory) QTest::newRow(qPrintable(e.menu + "/" + e.item)) << e.menu << e.item;
    }

    void everyScreenFits() {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        fv::test::ShellHome home;
        home.logIn("系统管理员");
        fv::ui::MessageRecorder messages;
        fv::TfrmMain main(*home.db);
        main.resize(kScreen - kFrame);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.screen()->size(), kScreen);

        const fv::ScreenEntry* entry = fv::findScreen(menu, item);
        QWidget* window = nullptr;
        std::unique_ptr<QWidget> own;
        if (entry->mode == fv::OpenMode::Child) {
            main.runMenuItem(menu, item);
            auto* mdi = main.findChild<QMdiArea*>("mdiArea");
            QVERIFY(mdi->currentSubWindow());
            window = &main;
        } else {
            own.reset(entry->factory(*home.db, &main));
            own->show();
            window = own.get();
        }
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();

        const QSize size = window->size();
        const QSize room = kScreen - kFrame;
        QVERIFY2(size.width() <= room.width() && size.height() <= room.height(),
                 qPrintable(QString("%1×%2, smallest %3×%4")
                                .arg(size.width()).arg(size.height())
                                .arg(window->minimumSizeHint().width()).arg(window->minimumSizeHint().height())));
        QStringList hidden;
        hiddenControls(window, window, hidden);
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(", ")));
    }
};

// The offscreen platform's screen is made 1366×720, so that windows size themselves to it.
int main(int argc, char** argv) {
    QTemporaryDir dir;
    QFile config(dir.filePath("screen.json"));
    if (!config.open(QIODevice::WriteOnly)) return 1;
    config.write(QString(R"({"screens": [{"name": "fit", "x": 0, "y": 0, "width": %1, "height": %2}]})")
                     .arg(kScreen.width())
                     .arg(kScreen.height())
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    ScreensFitTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_screens_fit.moc"
