// The splash gives way to the log-in exactly once: on the third timer tick, or when clicked or closed.
#include <QSignalSpy>
#include <QLabel>
#include <QTest>

#include "app/splash.h"

using fv::TfrmWelcome;

// The splash is driven by calling tick() directly, so no real timer time passes in these tests.
class SplashTest : public QObject {
    Q_OBJECT
private slots:
    // Two ticks leave the splash up. The third emits finished once and hides it, and further ticks
    // emit nothing more.
    void thirdTickFinishesOnce() {
        TfrmWelcome splash;
        splash.show();
        // The spy records each emission of finished from this point on.
        QSignalSpy finished(&splash, &TfrmWelcome::finished);
        splash.tick();
        splash.tick();
        QCOMPARE(finished.count(), 0);
        QVERIFY(splash.isVisible());
        splash.tick();
        QCOMPARE(finished.count(), 1);
        QVERIFY(!splash.isVisible());
        // Five more ticks after finishing still leave exactly one emission.
        for (int i = 0; i < 5; ++i) splash.tick();
        QCOMPARE(finished.count(), 1);
    }

    // Qt Test runs clickOrCloseFinishesOnce once for each row added here.
    void clickOrCloseFinishesOnce_data() {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("click") << true;
        QTest::newRow("close") << false;
    }
    // One tick runs first, so the splash is part way to its third tick. The click or close must
    // end it at once. The three ticks that follow would be its fourth in all, yet they emit no
    // second finished.
    void clickOrCloseFinishesOnce() {
        QFETCH(bool, byClick);
        TfrmWelcome splash;
        splash.show();
        QSignalSpy finished(&splash, &TfrmWelcome::finished);
        splash.tick();
        if (byClick) QTest::mouseClick(&splash, Qt::LeftButton);
        else splash.close();
        QCOMPARE(finished.count(), 1);
        QVERIFY(!splash.isVisible());
        splash.tick();
        splash.tick();
        splash.tick();
        QCOMPARE(finished.count(), 1);
    }

    void showsProductAndSlogan() {
        TfrmWelcome splash;
        // The frame and title bar are removed, checked without showing the window.
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QStringList texts;
        // Joining the texts into the failure message shows what the labels actually hold if the
        // check fails.
        for (QLabel* l : splash.findChildren<QLabel*>()) texts << l->text();
        QVERIFY2(texts.contains("Florvane") && texts.contains("为您实现信息化..."), qPrintable(texts.join('|')));
    }
};

QTEST_MAIN(SplashTest)
#include "test_splash.moc"
