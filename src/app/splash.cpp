/*
 * A borderless, always-on-top splash that can end in four ways: the third one-second tick, a
 * click, a close, or hurry(). Every way goes through finish(), which acts only the first time: it
 * stops the timer, hides the window and emits finished(), so listeners hear it exactly once.
 */
#include "app/splash.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace fv {

TfrmWelcome::TfrmWelcome(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("TfrmWelcome");
    setFixedSize(420, 220);
    setStyleSheet("TfrmWelcome { background: #fdf3f6; border: 1px solid #c98a9c; }");
    // Without this attribute a plain QWidget subclass does not paint the style sheet's background
    // and border.
    setAttribute(Qt::WA_StyledBackground);

    auto* name = new QLabel("Florvane", this);
    name->setObjectName("productName");
    QFont big = name->font();
    big.setPointSize(28);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto* slogan = new QLabel("为您实现信息化...", this);
    slogan->setObjectName("slogan");
    slogan->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(name);
    layout->addWidget(slogan);
    layout->addStretch();

    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &TfrmWelcome::tick);
}

void TfrmWelcome::start() {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    timer_.start();
}

void TfrmWelcome::tick() {
    if (finished_) return;
    if (++ticks_ == 3) finish();
}

void TfrmWelcome::hurry(bool byClick) {
    if (byClick) {
        // The click is posted from the next paintEvent, so the splash has been drawn before it
        // ends.
        clickWhenPainted_ = true;
        return;
    }
    // Deferred to the event loop; ticking until finished reaches the third tick however many have
    // already passed.
    QTimer::singleShot(0, this, [this] {
        while (!finished_) tick();
    });
}

void TfrmWelcome::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!clickWhenPainted_) return;
    clickWhenPainted_ = false;
    // Queued like a real click, so that this paint completes first.
    const QPointF at(width() / 2.0, height() / 2.0);
    QCoreApplication::postEvent(this, new QMouseEvent(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton,
                                                      Qt::LeftButton, Qt::NoModifier));
}

void TfrmWelcome::mousePressEvent(QMouseEvent*) { finish(); }

void TfrmWelcome::closeEvent(QCloseEvent* event) {
    finish();
    event->accept();
}

void TfrmWelcome::finish() {
    if (finished_) return;
    finished_ = true;
    timer_.stop();
    hide();
    emit finished();
}

}  // namespace fv
