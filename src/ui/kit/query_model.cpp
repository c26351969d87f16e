#include "ui/kit/query_model.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/money.h"

namespace fv::ui {

QueryModel::QueryModel(QObject* parent, QList<ColumnKind> kinds) : QSqlQueryModel(parent), kinds_(std::move(kinds)) {}

void QueryModel::run(Db& db, const SqlFragment& statement) {
    // Scrollable (not forward-only), so that the model can fetch on demand.
    QSqlQuery q(db.handle());
    q.prepare(statement.sql);
    for (const QVariant& v : statement.values) q.addBindValue(v);
    if (!q.exec()) throw DbError(q.lastError().text());
    setQuery(std::move(q));
}

QVariant QueryModel::data(const QModelIndex& index, int role) const {
    const ColumnKind kind = kinds_.value(index.column(), ColumnKind::Text);
    if (role == Qt::DisplayRole) {
        const QVariant v = QSqlQueryModel::data(index, role);
        if (v.isNull()) return QString();
        return kind == ColumnKind::Money ? Money::fromVariant(v).toString2() : v.toString();
    }
    if (role == Qt::TextAlignmentRole && kind != ColumnKind::Text) return int(Qt::AlignRight | Qt::AlignVCenter);
    return QSqlQueryModel::data(index, role);
}

QList<ColumnKind> columnKinds(const ListQuery& query) {
    QList<ColumnKind> kinds;
    for (const QueryColumn& c : query.columns) kinds << c.kind;
    return kinds;
}

}  // namespace fv::ui
