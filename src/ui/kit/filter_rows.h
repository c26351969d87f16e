// Filter rows of the query screens: a tick box and its input. A ticked row adds one condition
// (" AND (...)" with bound values) to the screen's query; changing the input ticks the box
// unless the screen asks otherwise.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "data/list_query.h"
#include "data/sql_fragment.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace fv::ui {

class FilterRow : public QWidget {
    Q_OBJECT
public:
    bool isOn() const;
    void setOn(bool on);
    // The condition of a ticked row; that of a clear one (usually none).
    SqlFragment fragment() const;
    // The column the row's condition is over.
    const QString& column() const { return column_; }
    // The row's tick box.
    QCheckBox* tick() const { return tick_; }

protected:
    FilterRow(const QString& caption, const QString& column, bool autoTick);
    // The condition itself, over the row's column.
    virtual SqlFragment condition() const = 0;
    // The condition while the box is clear: none, unless the row says otherwise.
    virtual SqlFragment clearCondition() const { return {}; }
    // Called by the inputs when the user changes them.
    void inputChanged();
    void addInput(QWidget* input);
    // For a row whose input alone decides (its condition stands whether ticked or not).
    void hideTick();

    QString column_;

private:
    QCheckBox* tick_;
    bool autoTick_;
};

// From / "至：" to, inclusive, on a "yyyy-mm-dd" text column.
class DateRangeFilter : public FilterRow {
public:
    DateRangeFilter(const QString& caption, const QString& column, const QDate& from, const QDate& to,
                    bool autoTick = true);
    QDateEdit* from() const { return from_; }
    QDateEdit* to() const { return to_; }

protected:
    SqlFragment condition() const override;

private:
    QDateEdit *from_, *to_;
};

// One of a list of names, matched exactly.
class ChoiceFilter : public FilterRow {
public:
    ChoiceFilter(const QString& caption, const QString& column, const QStringList& choices, bool autoTick = true);
    QComboBox* combo() const { return combo_; }
    // Replaces the names offered (keeps the box's tick).
    void setChoices(const QStringList& choices);

protected:
    SqlFragment condition() const override;

private:
    QComboBox* combo_;
};

// Typed text: the column contains it, or equals it. With orColumn, either column may (a name or
// its initials). Phone: the column is a phone, which contains it as data/phone_digits.h searches
// phones (a phone-like text by the digits).
class TextFilter : public FilterRow {
public:
    enum class Match { Contains, Equals, Phone };
    TextFilter(const QString& caption, const QString& column, Match match = Match::Contains, bool autoTick = true,
               const QString& orColumn = {});
    QLineEdit* edit() const { return edit_; }

protected:
    SqlFragment condition() const override;

private:
    QLineEdit* edit_;
    Match match_;
    QString orColumn_;
};

// A tick box alone that chooses between two values of a column: ticked one, clear the other
// (theDel '是' lists only voided rows, '否' only live ones).
class FlagFilter : public FilterRow {
public:
    FlagFilter(const QString& caption, const QString& column, const QString& ticked, const QString& clear);

protected:
    SqlFragment condition() const override;
    SqlFragment clearCondition() const override;

private:
    QString ticked_, clear_;
};

// A tick box alone: ticked, only rows whose column holds the value ("出库": theCK '是'); clear,
// every row.
class TickFilter : public FilterRow {
public:
    TickFilter(const QString& caption, const QString& column, const QString& value);

protected:
    SqlFragment condition() const override;

private:
    QString value_;
};

// From / "至：" to, inclusive, on a number or money column; the boxes take digits only.
class NumberRangeFilter : public FilterRow {
public:
    NumberRangeFilter(const QString& caption, const QString& column, ColumnKind kind, const QString& from,
                      const QString& to, bool autoTick = true);
    QLineEdit* from() const { return from_; }
    QLineEdit* to() const { return to_; }

protected:
    SqlFragment condition() const override;

private:
    ColumnKind kind_;
    QLineEdit *from_, *to_;
};

// Radio buttons "全部" and one per value of the column, without a tick box: a value lists only
// the rows that hold it, "全部" (chosen at first) lists every row. `chosen` is emitted when the
// user picks one, so that the screen lists again.
class RadioFilter : public FilterRow {
    Q_OBJECT
public:
    RadioFilter(const QString& column, const QStringList& values);
    // "全部" first, then one per value.
    const QList<QRadioButton*>& radios() const { return radios_; }

signals:
    void chosen();

protected:
    SqlFragment condition() const override;
    SqlFragment clearCondition() const override { return condition(); }

private:
    QList<QRadioButton*> radios_;
};

}  // namespace fv::ui
