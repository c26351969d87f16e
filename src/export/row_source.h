// Where an export's rows come from: a stream of rows of cell texts, read once, in order. A list
// screen hands over its list through PagedRowSource (a page at a time by keys, never through its
// widgets); another result set through QueryRowSource (forward-only); short lists built in code
// go through ListRowSource.
#pragma once

#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

#include "data/db.h"
#include "data/keyset_pager.h"

namespace fv::spreadsheet {

class RowSource {
public:
    virtual ~RowSource() = default;
    // Fills `row` with the next row's cell texts in column order; false once the rows are done.
    virtual bool next(QStringList& row) = 0;
    // How many rows to expect, when known: only used to show progress.
    virtual std::optional<qint64> expectedRows() const { return std::nullopt; }
};

// Rows held in memory.
class ListRowSource : public RowSource {
public:
    explicit ListRowSource(QList<QStringList> rows) : rows_(std::move(rows)) {}
    bool next(QStringList& row) override;
    std::optional<qint64> expectedRows() const override { return rows_.size(); }

private:
    QList<QStringList> rows_;
    qsizetype at_ = 0;
};

// One exported column of a query: the field position in the record and how its value reads as
// the grid shows it (default: the value's own text; null gives "").
struct QueryField {
    int index = 0;
    std::function<QString(const QVariant&)> toText;
};

// A money column stored as BIGINT ten-thousandths, shown in the general format ("12.5", "100").
QueryField moneyField(int index);

// An executed query positioned before its first row (Db::exec gives a forward-only one), read
// to its end. The expected count, when not given, is the driver's result size if it knows it.
class QueryRowSource : public RowSource {
public:
    // Every field of the record, in order, as text.
    explicit QueryRowSource(QSqlQuery query, std::optional<qint64> expected = std::nullopt);
    // Only these fields, in this order (hidden key columns left out, money formatted).
    QueryRowSource(QSqlQuery query, QList<QueryField> fields, std::optional<qint64> expected = std::nullopt);

    bool next(QStringList& row) override;
    std::optional<qint64> expectedRows() const override { return expected_; }

private:
    QSqlQuery query_;
    QList<QueryField> fields_;
    std::optional<qint64> expected_;
};

// A list read by keys a page at a time (data/keyset_pager.h): a long export holds one page, and
// nothing stays open between pages (no SQLite statement, no whole result on the client). Throws
// DbError from next() when a page cannot be read. The Db must outlive the source.
class PagedRowSource : public RowSource {
public:
    PagedRowSource(Db& db, const PagedSelect& list, QList<QueryField> fields, std::optional<qint64> expected);

    bool next(QStringList& row) override;
    std::optional<qint64> expectedRows() const override { return expected_; }

    static constexpr int PageRows = 2000;

private:
    Db& db_;
    KeysetPager pager_;
    QList<QueryField> fields_;
    std::optional<qint64> expected_;
    QVector<QVector<QVariant>> page_;
    qsizetype at_ = 0;
};

}  // namespace fv::spreadsheet
