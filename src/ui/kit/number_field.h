// Number fields: a box for an amount, a quantity, points, a discount or a points ratio.
//
// The box keeps the text exactly as it was typed or pasted: no keystroke is dropped and nothing is
// cut, so a slip never turns into another number ("-5abc1e12" stays "-5abc1e12", not 5112). Only
// control characters go, as in every text field. While the text is no number of the field's kind
// a note at the box says what the field takes; when the text is read (the services' checks, or
// numberProblem below) it is refused with a message naming the field, and the box keeps it for
// the user to correct. The box is wide enough for the longest value of its kind.
#pragma once

#include <QString>
#include <QStringView>
#include <QValidator>

#include "data/money.h"

class QLineEdit;
class QWidget;

namespace fv::ui {

enum class NumberKind {
    Amount,       // money within ±MaxAmount, as its AmountFormat allows
    Quantity,     // a whole number from 0 to 999,999
    Points,       // a decimal number below the points bound either side of zero
    Discount,     // a whole percentage from 1 to 100
    PointsRatio,  // above 0 and at most 1,000
};

struct NumberRule {
    NumberKind kind = NumberKind::Amount;
    AmountFormat amount = {};  // amounts only
};

// Why the text is refused in the field named `caption`, or empty when it is a number the rule
// takes. An empty (or blank) text is not refused here: each screen has its own message for it.
QString numberProblem(const NumberRule& rule, QStringView text, const QString& caption);

// What the note at a box says the field takes ("请录入数字，最多 2 位小数").
QString numberHint(const NumberRule& rule);

// Removes control characters and notes at the box when the text is no number of its rule; never
// refuses a keystroke.
class NumberValidator : public QValidator {
    Q_OBJECT
public:
    NumberValidator(NumberRule rule, QObject* parent);
    State validate(QString& input, int& pos) const override;
    const NumberRule& rule() const { return rule_; }

private:
    NumberRule rule_;
};

// A number field named objectName for the rule.
QLineEdit* numberEdit(QWidget* parent, const QString& objectName, NumberRule rule = {});
// An amount field (a NumberKind::Amount numberEdit) in the format.
QLineEdit* amountEdit(QWidget* parent, const QString& objectName, AmountFormat format = {});
// Makes an existing box a number field of the rule (for boxes a screen builds itself, such as the
// cell editor of a line grid).
void makeNumberField(QLineEdit* edit, NumberRule rule);

}  // namespace fv::ui
