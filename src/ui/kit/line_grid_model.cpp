/*
 * Rows of the line grid, each holding the texts as typed plus a map of hidden values, converted to
 * and from plain LineValues. A row counts as a line only while its itemField hidden value is
 * non-empty, and lines, totals and firstProblem skip every other row. The amount is never stored:
 * data, line and firstProblem all compute quantity times price when they read it. Every change
 * goes through rowChanged or a model reset, and each then emits totalsChanged, which the grid
 * re-emits.
 */
#include "ui/kit/line_grid_model.h"

#include "stock/quantity.h"
#include "ui/kit/number_field.h"

namespace fv::ui {

NumberRule cellRule(CellKind kind) {
    // Only a quantity gets its own rule; price, and any other kind, is read as a non-negative
    // amount with up to 4 decimals.
    if (kind == CellKind::Quantity) return {NumberKind::Quantity};
    return {NumberKind::Amount, {.decimals = 4, .negative = false}};
}

namespace {

bool isNumber(CellKind kind) { return kind == CellKind::Quantity || kind == CellKind::Price; }

// A value given to a row as its cell text: a money field from its stored form (or a typed text),
// anything else as its text.
QString cellText(CellKind kind, const QVariant& value) {
    if (value.isNull()) return {};
    // A stored non-string value is formatted as money. A string is kept as typed, so a text handed
    // back from setLines shows unchanged.
    if ((kind == CellKind::Price || kind == CellKind::Amount) && value.typeId() != QMetaType::QString)
        return Money::fromVariant(value).toString();
    return value.toString();
}

QVariant quantityValue(const QString& text) {
    if (text.isEmpty()) return {};
    const stock::ParsedQuantity q = stock::parseQuantity(text);
    // An empty or unreadable quantity gives a null value, and line stores null for it.
    return q.ok() ? QVariant(*q.value) : QVariant();
}

std::optional<Money> price(const QString& text) {
    return readAmountField(text, {}, cellRule(CellKind::Price).amount).value;
}

QVariant moneyValue(const QString& text) {
    const std::optional<Money> m = price(text);
    return m ? m->toVariant() : QVariant();
}

}  // namespace

LineGridModel::LineGridModel(LineGridDef def, QObject* parent)
    : QAbstractTableModel(parent), def_(std::move(def)) {
    // The row count is fixed by the def; lines beyond it are refused by setLines.
    rows_ = QList<Row>(def_.rows, emptyRow());
    for (int i = 0; i < def_.columns.size(); ++i) {
        const CellKind kind = def_.columns[i].kind;
        // If a kind appears more than once, the last such column is the one used. The code treats
        // a negative index as no such column.
        if (kind == CellKind::Quantity) quantity_ = i;
        if (kind == CellKind::Price) price_ = i;
        if (kind == CellKind::Amount) amount_ = i;
    }
}

LineGridModel::Row LineGridModel::emptyRow() const {
    return Row{QStringList(def_.columns.size()), {}};
}

int LineGridModel::column(const QString& field) const {
    for (int i = 0; i < def_.columns.size(); ++i)
        if (def_.columns[i].field == field) return i + 1;
    return -1;
}

QString LineGridModel::field(int column) const {
    return column >= 1 && column <= def_.columns.size() ? def_.columns[column - 1].field : QString();
}

bool LineGridModel::hasItem(int row) const {
    // value() gives an empty row for an out-of-range index and a null value for a missing key.
    // Both, like an empty text, count as no item.
    const QVariant id = rows_.value(row).hidden.value(def_.itemField);
    return !id.isNull() && !id.toString().isEmpty();
}

QString LineGridModel::text(int row, const QString& field) const {
    const int c = column(field);
    // An unknown field reads as empty.
    return c < 0 ? QString() : rows_.value(row).texts.value(c - 1);
}

std::optional<Money> LineGridModel::amount(const Row& row) const {
    if (quantity_ < 0 || price_ < 0) return std::nullopt;
    const QVariant quantity = quantityValue(row.texts[quantity_]);
    const std::optional<Money> unitPrice = price(row.texts[price_]);
    // Example: quantity "3" and price "2.50" give 7.50. An empty or unreadable quantity or price
    // gives no amount.
    if (quantity.isNull() || !unitPrice) return std::nullopt;
    // A product past the amount bound leaves the line without an amount (firstProblem names it).
    return unitPrice->timesWithinBound(quantity.toInt());
}

CellProblem LineGridModel::firstProblem() const {
    for (int row = 0; row < rows_.size(); ++row) {
        // Rows are checked in order and number columns left to right, then the amount, and the
        // first problem found is returned. The returned column is the view's column (declared
        // index plus one).
        if (!hasItem(row)) continue;
        const QString where = QStringLiteral("第 %1 行：").arg(row + 1);
        for (int i = 0; i < def_.columns.size(); ++i) {
            const LineColumn& c = def_.columns[i];
            if (!isNumber(c.kind)) continue;
            const QString why = numberProblem(cellRule(c.kind), rows_[row].texts[i], c.caption);
            if (!why.isEmpty()) return {row, i + 1, where + why};
        }
        // The amount is only blamed when both texts are filled in and the number checks above
        // passed. What is left is a product past the bound.
        if (amount_ >= 0 && !amount(rows_[row]) && quantity_ >= 0 && price_ >= 0 &&
            !rows_[row].texts[quantity_].trimmed().isEmpty() && !rows_[row].texts[price_].trimmed().isEmpty())
            return {row, amount_ + 1, where + outOfRange(def_.columns[amount_].caption)};
    }
    return {};
}

LineValues LineGridModel::line(int row) const {
    const Row& r = rows_[row];
    // The hidden values come first, so a declared column with the same field name overwrites its
    // hidden value.
    LineValues values = r.hidden;
    for (int i = 0; i < def_.columns.size(); ++i) {
        const LineColumn& c = def_.columns[i];
        const QString& text = r.texts[i];
        switch (c.kind) {
        case CellKind::Quantity: values[c.field] = quantityValue(text); break;
        case CellKind::Price: values[c.field] = moneyValue(text); break;
        case CellKind::Amount: {
            const std::optional<Money> a = amount(r);
            values[c.field] = a ? a->toVariant() : QVariant();
            break;
        }
        default: values[c.field] = text;
        }
    }
    return values;
}

LineGridModel::Row LineGridModel::rowFrom(const LineValues& values) const {
    Row r = emptyRow();
    // Only keys listed in the def's hidden fields are kept as hidden values; other extra keys are
    // ignored.
    for (const QString& h : def_.hidden)
        if (values.contains(h)) r.hidden[h] = values[h];
    for (int i = 0; i < def_.columns.size(); ++i) {
        const LineColumn& c = def_.columns[i];
        // An amount is never taken from the values; it is recomputed from quantity and price.
        if (c.kind == CellKind::Amount) continue;
        if (values.contains(c.field)) r.texts[i] = cellText(c.kind, values[c.field]);
        else if (c.kind == CellKind::Quantity) r.texts[i] = QStringLiteral("1");
    }
    return r;
}

void LineGridModel::fillLine(int row, const LineValues& values) {
    // The whole row is replaced, so no text from an earlier item remains.
    rows_[row] = rowFrom(values);
    rowChanged(row);
}

void LineGridModel::clearLine(int row) {
    rows_[row] = emptyRow();
    rowChanged(row);
}

void LineGridModel::clear() {
    beginResetModel();
    rows_ = QList<Row>(def_.rows, emptyRow());
    endResetModel();
    emit totalsChanged();
}

QList<LineValues> LineGridModel::lines() const {
    QList<LineValues> out;
    for (int row = 0; row < rows_.size(); ++row)
        if (hasItem(row)) out += line(row);
    return out;
}

bool LineGridModel::setLines(const QList<LineValues>& lines) {
    // More lines than rows leaves the grid unchanged and returns false. Rows after the given lines
    // are left empty.
    if (lines.size() > rows_.size()) return false;
    beginResetModel();
    rows_ = QList<Row>(def_.rows, emptyRow());
    for (int row = 0; row < lines.size(); ++row) rows_[row] = rowFrom(lines[row]);
    endResetModel();
    emit totalsChanged();
    return true;
}

LineTotals LineGridModel::totals() const {
    LineTotals t;
    for (int row = 0; row < rows_.size(); ++row) {
        if (!hasItem(row)) continue;
        const LineValues v = line(row);
        ++t.lines;
        // Totals read through line(), so an unreadable quantity is a null value and adds 0.
        if (quantity_ >= 0) t.quantity += v.value(def_.columns[quantity_].field).toInt();
        if (amount_ >= 0) t.amount += Money::fromVariant(v.value(def_.columns[amount_].field));
    }
    return t;
}

int LineGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_.size();
}

int LineGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : def_.columns.size() + 1;
}

QVariant LineGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int c = index.column();
    // The number column is treated as fixed text when choosing its alignment.
    const CellKind kind = c == 0 ? CellKind::Fixed : def_.columns[c - 1].kind;
    if (role == Qt::TextAlignmentRole) {
        const bool number = kind == CellKind::Quantity || kind == CellKind::Price || kind == CellKind::Amount;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    // Row numbers are 1-based.
    if (c == 0) return QString::number(index.row() + 1);
    const Row& r = rows_[index.row()];
    if (kind == CellKind::Amount) {
        const std::optional<Money> a = amount(r);
        return a ? a->toString() : QString();
    }
    // The edit role gives the same text, so an editor opens with exactly what was typed.
    return r.texts[c - 1];
}

QVariant LineGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    // value() gives an empty column past the end, and so an empty caption.
    return section == 0 ? def_.numberCaption : def_.columns.value(section - 1).caption;
}

Qt::ItemFlags LineGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!index.isValid() || index.column() == 0) return f;
    const LineColumn& c = def_.columns[index.column() - 1];
    if (c.kind == CellKind::Amount || c.kind == CellKind::Fixed) return f;
    // A row without an item takes only the text to look one up.
    if (c.field == def_.lookupField || hasItem(index.row())) f |= Qt::ItemIsEditable;
    return f;
}

bool LineGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Checking flags here makes writes from code obey the same rules as typing.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const LineColumn& c = def_.columns[index.column() - 1];
    const QString text = value.toString();
    // Emptying the lookup text of an item row clears the whole row, hidden id included, so it
    // stops being a line. On a row without an item the empty text is stored like any other.
    if (c.field == def_.lookupField && text.isEmpty() && hasItem(index.row())) {
        clearLine(index.row());
        return true;
    }
    rows_[index.row()].texts[index.column() - 1] = text;
    rowChanged(index.row());
    return true;
}

void LineGridModel::rowChanged(int row) {
    // The whole row is signalled because the amount cell depends on the quantity and price cells.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit totalsChanged();
}

}  // namespace fv::ui
