// The read-only grid model of the list screens, pickers and small dialogs: reads a list (a
// PagedSelect) and fetches further rows in batches as the grid scrolls to them, so a long result
// opens at once and only the rows seen are held. Amount columns show as amounts with two decimals
// ("100.30"); amounts and numbers are right-aligned. The title of the column the rows are sorted
// by shows bold, red while ascending and blue while descending.
//
// Each batch is its own short statement after the last row read (keyset_pager.h): nothing stays
// open between batches (no SQLite statement, no cursor, no OFFSET), and every row comes once
// even when other clients insert meanwhile. The first batch is BatchRows; each further one twice
// the one before, up to MostBatchRows, so that a grid scrolled far is told of its new rows in a
// few large steps rather than many small ones.
#pragma once

#include <QList>
#include <QAbstractTableModel>
#include <QSqlRecord>
#include <QVector>
#include <optional>

#include "data/db.h"
#include "data/keyset_pager.h"
#include "data/list_query.h"

namespace fv::ui {

class QueryModel : public QAbstractTableModel {
public:
    explicit QueryModel(QObject* parent, QList<ColumnKind> kinds = {});

    // Rows of the first batch, and the most of any batch.
    static constexpr int BatchRows = 256;
    static constexpr int MostBatchRows = 16 * BatchRows;

    // The kind of each column in select order; columns past the list are text.
    void setColumnKinds(QList<ColumnKind> kinds) { kinds_ = std::move(kinds); }
    // Reads the list's first rows by keys, and further ones as the grid scrolls (throws DbError,
    // leaving the model empty). The Db must outlive the model or the next run.
    void runList(Db& db, const PagedSelect& list);
    // Marks the column the rows are sorted by (-1: none).
    void setSortedColumn(int column, bool descending);
    int sortedColumn() const { return sortedColumn_; }
    bool sortedDescending() const { return sortedDescending_; }
    // A cell as stored, unformatted.
    QVariant value(int row, int column) const;
    // The column names (aliases) with no values, or one fetched row with its values.
    QSqlRecord record() const { return columns_; }
    QSqlRecord record(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    // Reads the next batch of rows; returns them.
    QVector<QVector<QVariant>> nextBatch();

    QList<ColumnKind> kinds_;
    Db* db_ = nullptr;
    std::optional<KeysetPager> pager_;
    int batchRows_ = BatchRows;  // the size of the next batch
    QSqlRecord columns_;
    QVector<QVector<QVariant>> rows_;
    bool more_ = false;
    int sortedColumn_ = -1;
    bool sortedDescending_ = false;
};

// The kinds of a list's columns, for its model.
QList<ColumnKind> columnKinds(const ListQuery& query);

}  // namespace fv::ui
