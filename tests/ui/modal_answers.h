// Answering the modal dialogs a widget test opens: each dialog once, as it comes up.
#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace fv::test {

// Answers each modal dialog once, as it comes up, while the call under test runs.
class ModalAnswers {
public:
    explicit ModalAnswers(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || seen_.contains(w)) return;
            seen_ << w;
            shown << w->objectName();
            answer_(w);
        });
        timer_.start(0);
    }
    QStringList shown;  // object names of the dialogs answered, in order

private:
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
    QList<QPointer<QWidget>> seen_;
};

// Clicks a dialog's button after the current answer has returned, so that a dialog the click opens
// runs on its own rather than inside the answer.
inline void click(QWidget* dialog, const char* button) {
    auto* b = dialog->findChild<QPushButton*>(button);
    QVERIFY2(b, button);
    QMetaObject::invokeMethod(b, &QPushButton::click, Qt::QueuedConnection);
}

}  // namespace fv::test
