/*
 * Implements the filter rows of the query screens. Each row is a tick box with its caption,
 * followed by the inputs a subclass adds. A row yields an SqlFragment for the query: its condition
 * when ticked, and clearCondition() when not. Each subclass builds its condition over column_ with
 * bound values, and an input change ticks rows built with autoTick. Object names are taken from
 * the column, e.g. "chk" plus the column for the tick and "ed" plus the column for an input.
 */
#include "ui/kit/filter_rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "data/money.h"
#include "data/phone_digits.h"
#include "data/text_search.h"

namespace fv::ui {

FilterRow::FilterRow(const QString& caption, const QString& column, bool autoTick)
    : column_(column), tick_(new QCheckBox(caption)), autoTick_(autoTick) {
    tick_->setObjectName("chk" + column);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tick_);
}

void FilterRow::hideTick() { tick_->hide(); }

// Each input gets stretch 1, so the inputs share the width left after the tick.
void FilterRow::addInput(QWidget* input) { static_cast<QHBoxLayout*>(layout())->addWidget(input, 1); }

bool FilterRow::isOn() const { return tick_->isChecked(); }
void FilterRow::setOn(bool on) { tick_->setChecked(on); }

void FilterRow::inputChanged() {
    if (autoTick_) tick_->setChecked(true);
}

// FlagFilter overrides clearCondition, so an unticked flag row still filters on its clear value.
SqlFragment FilterRow::fragment() const { return isOn() ? condition() : clearCondition(); }

DateRangeFilter::DateRangeFilter(const QString& caption, const QString& column, const QDate& from, const QDate& to,
                                 bool autoTick)
    : FilterRow(caption, column, autoTick), from_(new QDateEdit(from)), to_(new QDateEdit(to)) {
    for (QDateEdit* d : {from_, to_}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
    }
    from_->setObjectName("ed" + column + "From");
    to_->setObjectName("ed" + column + "To");
    addInput(from_);
    addInput(new QLabel("至："));
    addInput(to_);
    // Any date change ticks a row built with autoTick.
    connect(from_, &QDateEdit::dateChanged, this, &DateRangeFilter::inputChanged);
    connect(to_, &QDateEdit::dateChanged, this, &DateRangeFilter::inputChanged);
}

SqlFragment DateRangeFilter::condition() const {
    // Both ends are inclusive and bound as yyyy-MM-dd text.
    return {" AND (" + column_ + " >= ? AND " + column_ + " <= ?)",
            {from_->date().toString("yyyy-MM-dd"), to_->date().toString("yyyy-MM-dd")}};
}

ChoiceFilter::ChoiceFilter(const QString& caption, const QString& column, const QStringList& choices, bool autoTick)
    : FilterRow(caption, column, autoTick), combo_(new QComboBox) {
    combo_->setObjectName("ed" + column);
    setChoices(choices);
    addInput(combo_);
    connect(combo_, &QComboBox::currentIndexChanged, this, &ChoiceFilter::inputChanged);
}

void ChoiceFilter::setChoices(const QStringList& choices) {
    // Refilling the list is not a choice of the user's: the tick stays as it is.
    const QSignalBlocker quiet(combo_);
    combo_->clear();
    combo_->addItems(choices);
    // Index -1 leaves nothing chosen after each refill.
    combo_->setCurrentIndex(-1);
}

// The bound value is the combo's shown text.
SqlFragment ChoiceFilter::condition() const { return {" AND (" + column_ + " = ?)", {combo_->currentText()}}; }

TextFilter::TextFilter(const QString& caption, const QString& column, Match match, bool autoTick,
                       const QString& orColumn)
    : FilterRow(caption, column, autoTick), edit_(new QLineEdit), match_(match), orColumn_(orColumn) {
    edit_->setObjectName("ed" + column);
    addInput(edit_);
    connect(edit_, &QLineEdit::textEdited, this, &TextFilter::inputChanged);
}

// Contains looks for the text in the column or in orColumn through containsAny. Phone hands the
// text to phoneSearch, which returns the column and text to search. Otherwise each column is
// tested for equality, and every test binds the same text; e.g. UName with thePY and "ab" gives "
// AND (UName = ? OR thePY = ?)" with {"ab", "ab"}.
SqlFragment TextFilter::condition() const {
    const QStringList columns = orColumn_.isEmpty() ? QStringList{column_} : QStringList{column_, orColumn_};
    SqlFragment f{" AND ", {}};
    if (match_ == Match::Contains) return f += containsAny(columns, edit_->text());
    if (match_ == Match::Phone) {
        // A phone match uses only the column phoneSearch returns; orColumn is not used.
        const PhoneSearch phone = phoneSearch(edit_->text(), column_);
        return f += containsAny({phone.column}, phone.text);
    }
    QStringList tests;
    for (const QString& c : columns) {
        tests << c + " = ?";
        f.values << edit_->text();
    }
    f.sql += "(" + tests.join(" OR ") + ")";
    return f;
}

// No input and no autoTick: ticking alone adds column = value.
TickFilter::TickFilter(const QString& caption, const QString& column, const QString& value)
    : FilterRow(caption, column, false), value_(value) {}

SqlFragment TickFilter::condition() const { return {" AND (" + column_ + " = ?)", {value_}}; }

FlagFilter::FlagFilter(const QString& caption, const QString& column, const QString& ticked, const QString& clear)
    : FilterRow(caption, column, false), ticked_(ticked), clear_(clear) {}

SqlFragment FlagFilter::condition() const { return {" AND (" + column_ + " = ?)", {ticked_}}; }
SqlFragment FlagFilter::clearCondition() const { return {" AND (" + column_ + " = ?)", {clear_}}; }

NumberRangeFilter::NumberRangeFilter(const QString& caption, const QString& column, ColumnKind kind,
                                     const QString& from, const QString& to, bool autoTick)
    : FilterRow(caption, column, autoTick), kind_(kind), from_(new QLineEdit(from)), to_(new QLineEdit(to)) {
    from_->setObjectName("ed" + column + "From");
    to_->setObjectName("ed" + column + "To");
    for (QLineEdit* e : {from_, to_}) {
        // At most twelve digits, with no sign and no decimal point.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,12}"), e));
        connect(e, &QLineEdit::textEdited, this, &NumberRangeFilter::inputChanged);
    }
    addInput(from_);
    addInput(new QLabel("至："));
    addInput(to_);
}

SqlFragment NumberRangeFilter::condition() const {
    // Digits only; an empty box is 0.
    auto value = [this](const QLineEdit* e) {
        const qlonglong n = e->text().toLongLong();
        // A money box holds whole yuan; e.g. "15" is bound as Money::yuan(15). BETWEEN includes
        // both ends, and from above to lists nothing.
        return kind_ == ColumnKind::Money ? Money::yuan(n).toVariant() : QVariant(n);
    };
    return {" AND (" + column_ + " BETWEEN ? AND ?)", {value(from_), value(to_)}};
}

RadioFilter::RadioFilter(const QString& column, const QStringList& values) : FilterRow({}, column, false) {
    hideTick();
    // "全部" comes first as radio 0 and starts checked. Each radio's text is also the value it
    // binds, and its object name is "rb" plus the column and its index.
    for (const QString& value : QStringList{"全部"} + values) {
        auto* radio = new QRadioButton(value);
        radio->setObjectName("rb" + column + QString::number(radios_.size()));
        radios_.append(radio);
        addInput(radio);
        connect(radio, &QRadioButton::clicked, this, &RadioFilter::chosen);
    }
    radios_.first()->setChecked(true);
}

SqlFragment RadioFilter::condition() const {
    for (int i = 1; i < radios_.size(); ++i)
        if (radios_[i]->isChecked()) return {" AND (" + column_ + " = ?)", {radios_[i]->text()}};
    // With "全部" chosen the fragment is empty, so the row does not narrow the list.
    return {};
}

}  // namespace fv::ui
