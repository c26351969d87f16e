/*
 * Holds a grid's result rows in memory and fills them batch by batch from one of three sources: a
 * KeysetPager for lists, an open forward-only SQLite cursor, or repeated LIMIT/OFFSET statements
 * on other engines. runList and run reset the model and read the first batch. fetchMore then
 * appends batches while more_ is set, and nextBatch chooses the source by whether pager_ or
 * cursor_ is present. data and headerData turn the stored values into display text, alignment and
 * the sort marking.
 */
#include "ui/kit/query_model.h"

#include <QColor>
#include <QFont>
#include <QSqlError>

#include "data/money.h"

namespace fv::ui {

namespace {

// Forward-only reading lets the driver skip keeping rows for backward moves. Prepare and exec
// failures become DbError carrying the driver's text.
QSqlQuery execute(Db& db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw DbError(q.lastError().text());
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) throw DbError(q.lastError().text());
    return q;
}

QVector<QVariant> rowOf(const QSqlQuery& q, int columns) {
    QVector<QVariant> row(columns);
    for (int i = 0; i < columns; ++i) row[i] = q.value(i);
    return row;
}

}  // namespace

QueryModel::QueryModel(QObject* parent, QList<ColumnKind> kinds)
    : QAbstractTableModel(parent), kinds_(std::move(kinds)) {}

void QueryModel::runList(Db& db, const PagedSelect& list) {
    beginResetModel();
    // Releasing the old cursor first ends any statement that the previous run left open.
    cursor_.reset();
    rows_.clear();
    db_ = &db;
    statement_ = {};
    pager_.emplace(db.engine(), list);
    try {
        rows_ = nextBatch();
        columns_ = pager_->columns();
    } catch (...) {
        pager_.reset();
        columns_ = {};
        more_ = false;
        endResetModel();
        throw;
    }
    endResetModel();
}

void QueryModel::run(Db& db, const SqlFragment& statement) {
    beginResetModel();
    cursor_.reset();
    pager_.reset();
    rows_.clear();
    columns_ = {};
    more_ = false;
    db_ = &db;
    statement_ = statement;
    try {
        // Only SQLite keeps a cursor. Other engines leave cursor_ empty, so nextBatch reads them
        // page by page with LIMIT and OFFSET.
        if (db.engine() == Engine::SQLite) {
            cursor_ = execute(db, statement.sql, statement.values);
            columns_ = cursor_->record();
            more_ = true;
        }
        rows_ = nextBatch();
    } catch (...) {
        cursor_.reset();
        more_ = false;
        endResetModel();
        throw;
    }
    endResetModel();
}

QVector<QVector<QVariant>> QueryModel::nextBatch() {
    QVector<QVector<QVariant>> batch;
    if (pager_) {
        batch = pager_->next(*db_, BatchRows);
        more_ = !pager_->atEnd();
        return batch;
    }
    if (cursor_) {
        const int columns = columns_.count();
        while (batch.size() < BatchRows && cursor_->next()) batch.append(rowOf(*cursor_, columns));
        // A full batch means more rows may follow, and a short one means the cursor is exhausted.
        // A result of exactly 512 rows therefore needs a third, empty fetch to find its end.
        more_ = batch.size() == BatchRows;
        if (!more_) cursor_.reset();  // ends SQLite's read of the statement
        return batch;
    }
    // PostgreSQL: the next page of the ordered statement.
    QVariantList values = statement_.values;
    // The offset is the number of rows already held, so the third batch runs with LIMIT 256 OFFSET
    // 512.
    values << BatchRows << qlonglong(rows_.size());
    QSqlQuery q = execute(*db_, statement_.sql + " LIMIT ? OFFSET ?", values);
    // Column names come from the first page here, because no cursor supplied them.
    if (columns_.isEmpty()) columns_ = q.record();
    const int columns = columns_.count();
    while (q.next()) batch.append(rowOf(q, columns));
    more_ = batch.size() == BatchRows;
    return batch;
}

bool QueryModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && more_; }

void QueryModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !more_) return;
    QVector<QVector<QVariant>> batch;
    try {
        batch = nextBatch();
    } catch (const DbError& e) {
        // A page that cannot be read ends the list where it is; the log says why.
        more_ = false;
        cursor_.reset();
        pager_.reset();
        logLine("列表读取中断：" + e.message());
        return;
    }
    // An empty batch inserts nothing; passing it on would make the last inserted row smaller than
    // the first.
    if (batch.isEmpty()) return;
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + batch.size() - 1));
    rows_ += batch;
    endInsertRows();
}

int QueryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int QueryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_.count(); }

QVariant QueryModel::value(int row, int column) const {
    if (row < 0 || row >= rows_.size() || column < 0 || column >= columns_.count()) return {};
    return rows_[row][column];
}

QSqlRecord QueryModel::record(int row) const {
    QSqlRecord r = columns_;
    // The record starts from the column names and is then filled with values. A row outside the
    // held rows gives invalid values.
    for (int i = 0; i < r.count(); ++i) r.setValue(i, value(row, i));
    return r;
}

QVariant QueryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const ColumnKind kind = kinds_.value(index.column(), ColumnKind::Text);
    if (role == Qt::DisplayRole) {
        const QVariant v = value(index.row(), index.column());
        if (v.isNull()) return QString();
        // Nulls show as blank text rather than 0. Money columns use Money's two-decimal form and
        // all others use QVariant's text.
        return kind == ColumnKind::Money ? Money::fromVariant(v).toString2() : v.toString();
    }
    if (role == Qt::EditRole) return value(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && kind != ColumnKind::Text) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

void QueryModel::setSortedColumn(int column, bool descending) {
    sortedColumn_ = column;
    sortedDescending_ = descending;
    // Every title is repainted, because both the old and the new sorted column change their look.
    // qMax keeps the range valid when there are no columns.
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.count())
        return columns_.fieldName(section);
    if (orientation == Qt::Horizontal && section == sortedColumn_) {
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role == Qt::ForegroundRole) return QColor(sortedDescending_ ? Qt::blue : Qt::red);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

QList<ColumnKind> columnKinds(const ListQuery& query) {
    QList<ColumnKind> kinds;
    for (const QueryColumn& c : query.columns) kinds << c.kind;
    return kinds;
}

}  // namespace fv::ui
