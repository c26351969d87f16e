// The read-only grid model of the list screens and pickers: runs a statement with its bound
// values and fetches rows in batches as the grid scrolls to them, so a long result opens at once
// and only the rows seen are held. Amount columns show as amounts with two decimals ("100.30");
// amounts and numbers are right-aligned. The title of the column the rows are sorted by shows
// bold, red while ascending and blue while descending.
//
// A list (a PagedSelect) is read by keys, each batch its own short statement after the last row
// read (keyset_pager.h): nothing stays open between batches, and every row comes once even when
// other clients insert meanwhile.
//
// A plain statement (the pickers' and small dialogs' own SQL) is read as before: on SQLite from
// one forward-only cursor kept open while there are rows to fetch; on PostgreSQL, whose client
// library receives a statement's whole result at once, a batch at a time with LIMIT and OFFSET.
#pragma once

#include <QList>
#include <QAbstractTableModel>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVector>
#include <optional>

#include "data/db.h"
#include "data/keyset_pager.h"
#include "data/list_query.h"
#include "data/sql_fragment.h"

namespace fv::ui {

class QueryModel : public QAbstractTableModel {
public:
    explicit QueryModel(QObject* parent, QList<ColumnKind> kinds = {});

    // Rows fetched per batch.
    static constexpr int BatchRows = 256;

    // The kind of each column in select order; columns past the list are text.
    void setColumnKinds(QList<ColumnKind> kinds) { kinds_ = std::move(kinds); }
    // Runs the statement and shows its first rows (throws DbError). The Db must outlive the model
    // or the next run.
    void run(Db& db, const SqlFragment& statement);
    // Reads the list's first rows by keys, and further ones as the grid scrolls (throws DbError).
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
    // Reads up to BatchRows further rows; returns them.
    QVector<QVector<QVariant>> nextBatch();

    QList<ColumnKind> kinds_;
    Db* db_ = nullptr;
    SqlFragment statement_;
    std::optional<QSqlQuery> cursor_;  // SQLite: the open statement
    std::optional<KeysetPager> pager_;  // a list read by keys
    QSqlRecord columns_;
    QVector<QVector<QVariant>> rows_;
    bool more_ = false;
    int sortedColumn_ = -1;
    bool sortedDescending_ = false;
};

// The kinds of a list's columns, for its model.
QList<ColumnKind> columnKinds(const ListQuery& query);

}  // namespace fv::ui
