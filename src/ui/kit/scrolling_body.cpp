#include "ui/kit/scrolling_body.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace fv::ui {

namespace {
// What a window manager's title bar and borders take from the screen around a window.
const QSize kFrameAllowance(12, 40);
}  // namespace

QScrollArea* layOutScrolling(QWidget* window, QLayout* body, QLayout* buttons) {
    auto* content = new QWidget;
    content->setObjectName("scrolledContent");
    content->setLayout(body);
    auto* area = new QScrollArea(window);
    area->setObjectName("scrolledBody");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    body->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QVBoxLayout(window);
    layout->addWidget(area, 1);
    layout->addLayout(buttons);

    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (now && area->widget()->isAncestorOf(now)) area->ensureWidgetVisible(now, 0, 0);
    });

    // The whole body where the screen allows (a scroll area alone would ask for a small window).
    const QMargins m = layout->contentsMargins();
    const QSize bodySize = content->sizeHint();
    const QSize full(bodySize.width() + m.left() + m.right() + area->verticalScrollBar()->sizeHint().width(),
                     bodySize.height() + layout->spacing() + buttons->sizeHint().height() + m.top() + m.bottom());
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() - kFrameAllowance : full;
    window->resize(full.boundedTo(room));
    return area;
}

}  // namespace fv::ui
