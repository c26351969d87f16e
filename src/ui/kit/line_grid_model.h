// The rows of a line grid without the widget: the cell texts a user types, the hidden values a
// lookup leaves on each row, the key rule of each column, the amount of each line and the totals.
// The declaration (LineGridDef) and the widget are described in ui/kit/line_grid.h.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "data/money.h"
#include "ui/kit/number_field.h"

namespace fv::ui {

// What a column takes. Quantities are whole numbers of the item's unit (at most 999,999); prices
// are amounts with at most four decimals; an amount is quantity × price of its row, within the
// amount bound, and is never typed; a fixed column is filled by the lookup only (the unit). A
// quantity or price cell keeps its text as typed (see ui/kit/number_field.h): a text that is no
// number of its kind leaves the line without an amount and is refused by firstProblem.
enum class CellKind { Text, Quantity, Price, Amount, Fixed };

// The number rule of a quantity or price cell.
NumberRule cellRule(CellKind kind);

struct LineColumn {
    QString field;    // the name the line's value goes by ("name", "count", "price", ...)
    QString caption;  // heading
    int width = 80;   // pixels
    CellKind kind = CellKind::Text;
    int maxBytes = 0;  // text columns: at most this many GBK bytes (0: no limit)
};

// A line as plain values by field: texts as QString, quantities as int, prices and amounts as
// Money in its stored form (Money::toVariant), hidden values as the lookup gave them. An empty
// quantity or price, and the amount of a line missing either, is a null QVariant.
using LineValues = QVariantMap;

struct LineGridDef {
    QList<LineColumn> columns;  // the visible columns after the number column
    QStringList hidden;         // fields kept on each row and not shown (the item's id, cost, ...)
    QString lookupField;        // the column whose typed text looks an item up
    QString itemField;          // the hidden field that tells a row holds an item
    QStringList enterOrder;     // Enter moves along these; from the last to the next row's first
    int rows = 99;              // line rows
    QString numberCaption = QStringLiteral("序号");
    int numberWidth = 30;
    // Looks up an item by the typed text (showing its own messages and finders); the chosen item's
    // values by field, or nothing. Without a quantity in them the line gets quantity 1.
    std::function<std::optional<LineValues>(const QString& typed)> lookup;
};

// A cell the lines cannot be saved with: its row and grid column, and the message naming both.
struct CellProblem {
    int row = -1;
    int column = -1;
    QString message;  // "第 2 行：单价 不是有效的数字！请重新录入！"
    explicit operator bool() const { return !message.isEmpty(); }
};

struct LineTotals {
    int lines = 0;     // rows holding an item
    qint64 quantity = 0;
    Money amount;
};

class LineGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    LineGridModel(LineGridDef def, QObject* parent = nullptr);

    const LineGridDef& def() const { return def_; }
    // The grid column of a visible field (-1 when there is none); column 0 is the number column.
    int column(const QString& field) const;
    QString field(int column) const;

    bool hasItem(int row) const;
    QString text(int row, const QString& field) const;
    // One line's values (see LineValues), also for a row without an item.
    LineValues line(int row) const;

    // Replaces a row with an item's values: visible fields become cell texts, hidden fields are
    // kept; quantity 1 unless the values give one.
    void fillLine(int row, const LineValues& values);
    void clearLine(int row);
    void clear();

    // The rows holding an item, in grid order.
    QList<LineValues> lines() const;
    // Puts the lines into rows 1, 2, ... after clearing the grid; refused (false, nothing changed)
    // when there are more lines than rows.
    bool setLines(const QList<LineValues>& lines);

    LineTotals totals() const;
    // The first cell of a row holding an item whose quantity or price is no number of its kind,
    // or whose amount passes the amount bound ("第 2 行：金额 超出范围"); none when all lines read.
    CellProblem firstProblem() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Takes a typed text as it is. Emptying the lookup cell of a row holding an item clears the
    // whole row, hidden values included.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // After every change of a cell or a row.
    void totalsChanged();

private:
    struct Row {
        QStringList texts;  // one per visible column after the number column
        QVariantMap hidden;
    };
    Row emptyRow() const;
    Row rowFrom(const LineValues& values) const;
    std::optional<Money> amount(const Row& row) const;
    void rowChanged(int row);

    LineGridDef def_;
    QList<Row> rows_;
    int quantity_ = -1, price_ = -1, amount_ = -1;  // indices in def_.columns
};

}  // namespace fv::ui
