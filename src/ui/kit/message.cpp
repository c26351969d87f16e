#include "ui/kit/message.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace fv::ui {

namespace {
MessageRecorder* g_recorder = nullptr;
QStringList g_restart;
}  // namespace

MessageRecorder::MessageRecorder() { g_recorder = this; }
MessageRecorder::~MessageRecorder() {
    if (g_recorder == this) g_recorder = nullptr;
}

void message(QWidget* parent, const QString& text, const QString& title, Icon icon) {
    if (g_recorder) {
        g_recorder->messages << text;
        return;
    }
    const QString caption = title.isEmpty() ? QStringLiteral("信息提示") : title;
    switch (icon) {
    case Icon::Warning: QMessageBox::warning(parent, caption, text); break;
    case Icon::Error: QMessageBox::critical(parent, caption, text); break;
    default: QMessageBox::information(parent, caption, text); break;
    }
}

bool ask(QWidget* parent, const QString& text, const QString& title) {
    if (g_recorder) {
        g_recorder->questions << text;
        return g_recorder->answer(text);
    }
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

bool messageWithAction(QWidget* parent, const QString& text, const QString& action, Icon icon) {
    if (g_recorder) {
        g_recorder->messages << text;
        return g_recorder->answer(text);
    }
    QMessageBox box(icon == Icon::Warning ? QMessageBox::Warning
                    : icon == Icon::Error ? QMessageBox::Critical
                                          : QMessageBox::Information,
                    QStringLiteral("信息提示"), text, QMessageBox::Ok, parent);
    const QAbstractButton* chosen = box.addButton(action, QMessageBox::ActionRole);
    box.exec();
    return box.clickedButton() == chosen;
}

void endProgram() {
    if (g_recorder) {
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
