// Whether the user has typed into a window since it was last marked clean, so that closing it
// can ask before the typing is lost. Typing is text typed into a box (a list's or a date's own
// text box too) and any change of a watched line grid; boxes filled from code do not count.
#pragma once

#include <QObject>

class QAbstractItemModel;
class QWidget;

namespace fv::ui {

class TypingWatch : public QObject {
    Q_OBJECT
public:
    // Watches the text boxes the window holds now.
    explicit TypingWatch(QWidget* window);

    // Watches the lines of a grid too: every change of them counts as typing.
    void watchLines(QAbstractItemModel* lines);
    bool typed() const { return typed_; }
    // After a save, a reset or a document shown from code: nothing typed from here on.
    void clear() { typed_ = false; }

private:
    void noteTyping() { typed_ = true; }

    bool typed_ = false;
};

// Asks before a window with typed, unsaved work closes ("放弃录入的内容吗？"); true: it may close.
bool askDropTyping(QWidget* parent);

}  // namespace fv::ui
