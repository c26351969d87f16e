#include "ui/kit/alt_letters.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace fv::ui {

namespace {

bool isTextBox(const QObject* o) {
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QTextEdit*>(o) ||
           qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o);
}

class AltLetterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Shortcuts are matched before the key press reaches a widget: a press that gets here found
    // no enabled command. Ctrl+Alt combinations are left alone (some keyboards type with them).
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !isTextBox(watched)) return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        return (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !key->text().isEmpty() &&
               key->text().at(0).isPrint();
    }
};

}  // namespace

void keepAltLettersOutOfText(QCoreApplication& app) {
    const QString name = QStringLiteral("altLetterFilter");
    if (app.findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;  // installed already
    auto* filter = new AltLetterFilter(&app);
    filter->setObjectName(name);
    app.installEventFilter(filter);
}

}  // namespace fv::ui
