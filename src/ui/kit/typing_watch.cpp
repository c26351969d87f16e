#include "ui/kit/typing_watch.h"

#include <QAbstractItemModel>
#include <QLineEdit>

#include "ui/kit/message.h"

namespace fv::ui {

TypingWatch::TypingWatch(QWidget* window) : QObject(window) {
    // textEdited reports the user's typing only, never a setText from code.
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        connect(box, &QLineEdit::textEdited, this, &TypingWatch::noteTyping);
}

void TypingWatch::watchLines(QAbstractItemModel* lines) {
    connect(lines, &QAbstractItemModel::dataChanged, this, &TypingWatch::noteTyping);
}

bool askDropTyping(QWidget* parent) { return ask(parent, "放弃录入的内容吗？", "退出"); }

}  // namespace fv::ui
