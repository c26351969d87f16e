// Every message box and Yes/No question of the program goes through here, so that tests can read
// the messages and answer the questions without a modal box blocking them.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace fv::ui {

enum class Icon { Information, Warning, Error, Question };

// Shows a message box ("信息提示" when no title is given).
void message(QWidget* parent, const QString& text, const QString& title = {}, Icon icon = Icon::Information);
// Shows a message box whose details (a list of any length) open under it in a scrolling text.
// While recording, the text and the details are recorded as one message, a line feed between.
void messageWithDetails(QWidget* parent, const QString& text, const QString& details);
// Asks a Yes/No question; No is the default button. Returns true for Yes.
bool ask(QWidget* parent, const QString& text, const QString& title);
// Shows a message box with one more button, `action`, beside OK; true when it was chosen. While
// recording, the text is recorded as a message and the recorder's answer chooses.
bool messageWithAction(QWidget* parent, const QString& text, const QString& action, Icon icon = Icon::Information);

// Ends the log-in without the exit question, after a setting that takes effect at the next
// log-in was saved: leaves every event loop, and asks for the program to be started again, so
// that the user comes back to the log-in dialog (the program's main() starts the new copy once
// this one has let go of its database and its lock).
void endProgram();
// The command line that starts the program again (executable, then arguments) when
// endProgram() asked for a new log-in; empty otherwise.
QStringList restartCommand();

// Test hook: while set, messages are recorded instead of shown and questions get this answer.
struct MessageRecorder {
    QStringList messages;  // texts in the order shown
    QStringList questions;
    std::function<bool(const QString&)> answer = [](const QString&) { return true; };
    int programEnds = 0;  // endProgram() calls, which end and restart nothing while recording
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;
};

}  // namespace fv::ui
