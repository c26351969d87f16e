// Small pieces the screens share: text fields limited in GBK bytes (and optionally to a
// pattern of allowed characters), and running a database action with its error shown.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QValidator>

#include "data/db.h"
#include "ui/kit/message.h"

class QLineEdit;
class QWidget;

namespace fv::ui {

// Accepts a text of at most maxBytes GBK bytes that matches the pattern (when one is given).
class GbkTextValidator : public QValidator {
    Q_OBJECT
public:
    GbkTextValidator(int maxBytes, const QString& pattern, QObject* parent);
    State validate(QString& input, int& pos) const override;
    void setMaxBytes(int maxBytes) { maxBytes_ = maxBytes; }

private:
    int maxBytes_;
    QRegularExpression pattern_;  // empty: any text
};

// Allowed characters of the phone-like fields: digits, blank and "-".
inline const QString kPhonePattern = QStringLiteral("[0-9 \\-]*");
// Decimal numbers typed as digits with at most one ".".
inline const QString kDecimalPattern = QStringLiteral("[0-9]*\\.?[0-9]*");

// A text field named objectName, limited to maxBytes GBK bytes and the pattern.
QLineEdit* limitedEdit(QWidget* parent, const QString& objectName, int maxBytes, const QString& pattern = {});
// Changes the byte limit of a field made by limitedEdit.
void setByteLimit(QLineEdit* edit, int maxBytes);

// Runs a database action; a DbError is shown as an error message. Returns whether it succeeded.
template <class Action>
bool runGuarded(QWidget* parent, Action&& action) {
    try {
        action();
        return true;
    } catch (const DbError& e) {
        message(parent, e.message(), QStringLiteral("错误"), Icon::Error);
        return false;
    }
}

}  // namespace fv::ui
