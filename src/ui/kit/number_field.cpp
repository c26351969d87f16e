/*
 * Builds number fields on QLineEdit whose validator never refuses a keystroke. On each edit it
 * strips control characters, keeping the cursor after the same kept characters. While the box has
 * focus and its text fails the rule, it shows the rule's hint beside the box. numberProblem picks
 * the parser of the rule's kind (amount, stock quantity, member points, discount, points ratio)
 * and returns that parser's message. makeNumberField attaches the validator, sets the tooltip and
 * sizes the box from the widest text of the kind; numberEdit and amountEdit create a box and pass
 * it through it.
 */
#include "ui/kit/number_field.h"

#include <QLineEdit>
#include <QStyle>

#include "data/member_terms.h"
#include "data/text/control.h"
#include "members/points.h"
#include "stock/quantity.h"
#include "ui/kit/form_helpers.h"

namespace fv::ui {

namespace {

// The longest text a value of the rule can have, for the box's width.
QString widestText(const NumberRule& rule) {
    switch (rule.kind) {
    // One digit per character the amount format allows, as wide as its longest value.
    case NumberKind::Amount: return QString(amountTextLength(rule.amount), u'9');
    case NumberKind::Quantity: return QString::number(stock::MaxQuantity);
    // Sign, digits and four decimals: the longest points text.
    case NumberKind::Points: return QStringLiteral("-999999999.9999");
    case NumberKind::Discount: return QString::number(MaxDiscount);
    case NumberKind::PointsRatio: return QStringLiteral("999.9999");
    }
    return {};
}

}  // namespace

QString numberProblem(const NumberRule& rule, QStringView text, const QString& caption) {
    // A blank text yields no problem, so each caller can give its own message for an empty field.
    if (text.trimmed().isEmpty()) return {};
    switch (rule.kind) {
    case NumberKind::Amount: return readAmountField(text, caption, rule.amount).problem;
    case NumberKind::Quantity: return stock::parseQuantity(text, caption).error;
    case NumberKind::Points: return members::readPointsField(text, caption).problem;
    case NumberKind::Discount: return discountProblem(text, caption);
    case NumberKind::PointsRatio: return pointsRatioProblem(text, caption);
    }
    // Reached only for a kind value outside the enumerators.
    return {};
}

QString numberHint(const NumberRule& rule) {
    switch (rule.kind) {
    case NumberKind::Amount: {
        QString hint = rule.amount.decimals == 0 ? QStringLiteral("请录入整数")
                                                 : QStringLiteral("请录入数字，最多 %1 位小数").arg(rule.amount.decimals);
        // For example, two decimals gives "请录入数字，最多 2 位小数" followed by the bound on the amount.
        return hint + QStringLiteral("，不超过 %1").arg(MaxAmount.toString2());
    }
    case NumberKind::Quantity: return QStringLiteral("请录入 0 到 %1 的整数").arg(stock::MaxQuantity);
    case NumberKind::Points: return QStringLiteral("请录入数字，小于 %1").arg(members::PointsLimit);
    case NumberKind::Discount:
        return QStringLiteral("请录入 %1 到 %2 的整数（100 表示不折扣）").arg(MinDiscount).arg(MaxDiscount);
    case NumberKind::PointsRatio: return QStringLiteral("请录入大于 0、不大于 %1 的数字").arg(MaxPointsRatio);
    }
    return {};
}

NumberValidator::NumberValidator(NumberRule rule, QObject* parent) : QValidator(parent), rule_(rule) {}

QValidator::State NumberValidator::validate(QString& input, int& pos) const {
    if (text::hasControlCharacter(input)) {
        // Splitting at the cursor keeps it in place: "1\t2" with pos 2 becomes "12" with pos 1,
        // after the "1".
        QString before = input.left(pos), after = input.mid(pos);
        before.removeIf([](QChar c) { return text::isControl(c); });
        after.removeIf([](QChar c) { return text::isControl(c); });
        input = before + after;
        pos = int(before.size());
    }
    auto* field = qobject_cast<QWidget*>(parent());
    // Only whether a problem exists matters here, so the caption passed never reaches the user.
    if (field && field->hasFocus() && !numberProblem(rule_, input, QStringLiteral("-")).isEmpty())
        showNote(field, numberHint(rule_));
    // Always Acceptable, so the text stays as typed; a bad number is refused only when the text is
    // read.
    return Acceptable;
}

void makeNumberField(QLineEdit* edit, NumberRule rule) {
    // The validator is the edit's child, so validate finds the field through parent() and is
    // deleted with it.
    edit->setValidator(new NumberValidator(rule, edit));
    edit->setMaxLength(32767);  // nothing typed or pasted is cut
    edit->setToolTip(numberHint(rule));
    // Room for the longest value and the box's frame and margins.
    const int frame = 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(widestText(rule)) + frame);
}

QLineEdit* numberEdit(QWidget* parent, const QString& objectName, NumberRule rule) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    makeNumberField(edit, rule);
    return edit;
}

QLineEdit* amountEdit(QWidget* parent, const QString& objectName, AmountFormat format) {
    // The format becomes the rule's amount part; other kinds ignore it.
    return numberEdit(parent, objectName, {NumberKind::Amount, format});
}

}  // namespace fv::ui
