/*
 * Sends every message box and question either to a real QMessageBox or, while a MessageRecorder
 * exists, into that recorder's lists. A recorder registers itself as the one global recorder when
 * it is built and clears it when destroyed, but only if it is still the registered one, so the
 * most recently built recorder is the one in effect. endProgram records the restart command line
 * before asking the application to exit, and restartCommand later returns it.
 */
#include "ui/kit/message.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace fv::ui {

namespace {
// The recorder in effect; null means real boxes are shown.
MessageRecorder* g_recorder = nullptr;
// Filled only by an endProgram call made while nothing is recording; empty otherwise.
QStringList g_restart;

QMessageBox::Icon boxIcon(Icon icon) {
    switch (icon) {
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    // Icon::Question and Icon::Information both fall here and show the information icon.
    default: return QMessageBox::Information;
    }
}
}  // namespace

MessageRecorder::MessageRecorder() { g_recorder = this; }
MessageRecorder::~MessageRecorder() {
    // A recorder destroyed after a newer one was built leaves the newer one registered.
    if (g_recorder == this) g_recorder = nullptr;
}

void message(QWidget* parent, const QString& text, const QString& title, Icon icon) {
    if (g_recorder) {
        g_recorder->messages << text;
        return;
    }
    const QString caption = title.isEmpty() ? QStringLiteral("信息提示") : title;
    QMessageBox(boxIcon(icon), caption, text, QMessageBox::Ok, parent).exec();
}

void messageWithDetails(QWidget* parent, const QString& text, const QString& details) {
    if (g_recorder) {
        g_recorder->messages << text + u'\n' + details;
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("信息提示"), text, QMessageBox::Ok, parent);
    box.setDetailedText(details);
    box.exec();
}

bool ask(QWidget* parent, const QString& text, const QString& title) {
    if (g_recorder) {
        g_recorder->questions << text;
        // The recorder's answer decides; its default returns true, as if Yes were clicked.
        return g_recorder->answer(text);
    }
    // Unlike message, an empty title is passed on as it is, with no default caption.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

bool messageWithAction(QWidget* parent, const QString& text, const QString& action, Icon icon) {
    if (g_recorder) {
        g_recorder->messages << text;
        return g_recorder->answer(text);
    }
    QMessageBox box(boxIcon(icon), QStringLiteral("信息提示"), text, QMessageBox::Ok, parent);
    const QAbstractButton* chosen = box.addButton(action, QMessageBox::ActionRole);
    box.exec();
    // True only when the added button, not OK, closed the box.
    return box.clickedButton() == chosen;
}

void endProgram() {
    if (g_recorder) {
        // Only counted, so a test can check the call without the application exiting.
        ++g_recorder->programEnds;
        return;
    }
    // Taken now, while the application object knows the executable and its arguments.
    g_restart = QStringList{QCoreApplication::applicationFilePath()} + QCoreApplication::arguments().mid(1);
    // Leaves every running event loop, the modal ones included, so main() returns.
    QCoreApplication::exit(0);
}

QStringList restartCommand() { return g_restart; }

}  // namespace fv::ui
