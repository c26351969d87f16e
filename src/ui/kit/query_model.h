// The read-only grid model of the list screens and pickers: runs a statement with its bound
// values and fetches rows as the grid scrolls to them, so a long result opens at once. Amount
// columns show as amounts with two decimals ("100.30"); amounts and numbers are right-aligned.
#pragma once

#include <QList>
#include <QSqlQueryModel>

#include "data/db.h"
#include "data/list_query.h"
#include "data/sql_fragment.h"

namespace fv::ui {

class QueryModel : public QSqlQueryModel {
public:
    explicit QueryModel(QObject* parent, QList<ColumnKind> kinds = {});

    // The kind of each column in select order; columns past the list are text.
    void setColumnKinds(QList<ColumnKind> kinds) { kinds_ = std::move(kinds); }
    // Runs the statement and shows its rows (throws DbError).
    void run(Db& db, const SqlFragment& statement);
    // A cell as stored, unformatted.
    QVariant value(int row, int column) const { return QSqlQueryModel::data(index(row, column)); }

    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<ColumnKind> kinds_;
};

// The kinds of a list's columns, for its model.
QList<ColumnKind> columnKinds(const ListQuery& query);

}  // namespace fv::ui
