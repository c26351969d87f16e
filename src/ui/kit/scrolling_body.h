// A window whose body scrolls when the screen is too small for it, above a row of buttons that
// always stays in view: a tall entry screen then fits a 1366×768 display with a task bar.
#pragma once

class QLayout;
class QScrollArea;
class QWidget;

namespace fv::ui {

// Lays the window out as the body (in a scroll area named "scrolledBody") over the buttons, and
// sizes the window to show the whole body where the screen has room for it. The focused control
// is scrolled into view, so Tab and Enter never move into a hidden part of the body.
QScrollArea* layOutScrolling(QWidget* window, QLayout* body, QLayout* buttons);

}  // namespace fv::ui
