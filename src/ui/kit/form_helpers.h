// Small pieces the screens share: text fields limited in GBK bytes (and optionally to a
// pattern of allowed characters), and running a database action with its error shown.
//
// Text fields take no control characters: a paste holding line breaks or tabs gets a blank in
// their place, other control characters (NUL, ...) are dropped, and a note says so. A paste
// longer than the field's limit is cut at the limit on a character boundary, and the field's
// tooltip states the limit.
#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QValidator>
#include <functional>

#include "data/db.h"
#include "ui/kit/message.h"

class QAbstractItemModel;
class QComboBox;
class QEvent;
class QPushButton;
class QDialog;
class QGridLayout;
class QTableView;
class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace fv::ui {

// Accepts a text of at most maxBytes GBK bytes (0: any length) that matches the pattern (when
// one is given). Control characters are removed and an over-long text is cut, at the end of what
// was typed or pasted (the text before the cursor), so that what followed it stays.
class GbkTextValidator : public QValidator {
    Q_OBJECT
public:
    GbkTextValidator(int maxBytes, const QString& pattern, QObject* parent);
    State validate(QString& input, int& pos) const override;
    void setMaxBytes(int maxBytes) { maxBytes_ = maxBytes; }
    // The limit as the field's tooltip states it (empty without a limit).
    QString limitText() const;

private:
    int maxBytes_;
    QRegularExpression pattern_;  // empty: any text
};

// Shows a short note under the field (a tooltip), such as why a paste was changed.
void showNote(QWidget* field, const QString& note);

// Allowed characters of the phone-like fields: digits, blank and "-".
inline const QString kPhonePattern = QStringLiteral("[0-9 \\-]*");
// Decimal numbers typed as digits with at most one ".".
inline const QString kDecimalPattern = QStringLiteral("[0-9]*\\.?[0-9]*");

// A text field named objectName, limited to maxBytes GBK bytes and the pattern.
QLineEdit* limitedEdit(QWidget* parent, const QString& objectName, int maxBytes, const QString& pattern = {});
// A masked password field named objectName, taking at most the 10 characters of a password.
QLineEdit* passwordEdit(QWidget* parent, const QString& objectName);
// Changes the byte limit of a field made by limitedEdit.
void setByteLimit(QLineEdit* edit, int maxBytes);
// The tooltip of a field of free text limited in bytes: "最多 10 个字节（5 个汉字）".
QString byteLimitText(int maxBytes);

// Shows the value in a drop-down; a value no longer offered (a disabled entry) is added to the
// list, so that saving the other fields does not lose it.
void presetChoice(QComboBox* box, const QString& value);
// The same, except that an empty value leaves nothing chosen (a save then asks for a choice).
void showChoice(QComboBox* box, const QString& value);
// A drop-down named objectName offering choices and showing preset as showChoice does.
QComboBox* choiceBox(QWidget* parent, const QString& objectName, const QStringList& choices, const QString& preset);
// The event is Enter (either key) or a double-click: what runs a lookup box's lookup.
bool isLookupTrigger(QEvent* event);

// A push button named objectName.
QPushButton* namedButton(QWidget* parent, const QString& caption, const char* objectName);

// Lays a form's fields out two to a row, each after its label; a wide field takes a row of its
// own across both columns.
class FieldGrid {
public:
    explicit FieldGrid(QGridLayout* grid) : grid_(grid) {}
    void add(const QString& label, QWidget* field, bool wide = false);
    // The row after the last field.
    int nextRow() const { return column_ == 0 ? row_ : row_ + 1; }

private:
    QGridLayout* grid_;
    int row_ = 0, column_ = 0;
};
// The read-only list grid of the screen families ("grid"): whole rows selected one at a time,
// its pop-up menu made of the actions added to it.
QTableView* listGrid(QAbstractItemModel* model);

// A dialog's row of two buttons at the right: the default action (okName) and the one that
// closes the dialog without it (closeName).
QHBoxLayout* dialogButtons(QDialog* dialog, const QString& okText, const QString& okName, std::function<void()> onOk,
                           const QString& closeText = QStringLiteral("退出"),
                           const QString& closeName = QStringLiteral("exitButton"));

// After a save that drew the code it had proposed: says which code was saved when another save
// took the one shown meanwhile ("花材编号 1240400003 已被占用，已保存为 1240400004！"); nothing
// when they are the same.
void tellCodeSaved(QWidget* parent, const QString& caption, const QString& shown, const QString& saved);

// Enter in one of `fields` moves the focus on to the next; on the last (the dialog's 保存) it runs
// `onLast`. A dialog would otherwise take every Enter as a click on its default button.
void enterMovesAlong(const QList<QWidget*>& fields, std::function<void()> onLast);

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
