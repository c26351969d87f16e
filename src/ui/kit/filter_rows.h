// Filter rows of the query screens: a tick box and its input. A ticked row adds one condition
// (" AND (...)" with bound values) to the screen's query; changing the input ticks the box
// unless the screen asks otherwise.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "data/sql_fragment.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace fv::ui {

class FilterRow : public QWidget {
    Q_OBJECT
public:
    bool isOn() const;
    void setOn(bool on);
    // The condition of a ticked row; empty when the box is clear.
    SqlFragment fragment() const;

protected:
    FilterRow(const QString& caption, const QString& column, bool autoTick);
    // The condition itself, over the row's column.
    virtual SqlFragment condition() const = 0;
    // Called by the inputs when the user changes them.
    void inputChanged();
    void addInput(QWidget* input);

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

// Typed text: the column contains it, or equals it.
class TextFilter : public FilterRow {
public:
    enum class Match { Contains, Equals };
    TextFilter(const QString& caption, const QString& column, Match match = Match::Contains, bool autoTick = true);
    QLineEdit* edit() const { return edit_; }

protected:
    SqlFragment condition() const override;

private:
    QLineEdit* edit_;
    Match match_;
};

}  // namespace fv::ui
