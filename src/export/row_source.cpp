/*
 * Three row sources fill a string list per call. ListRowSource hands out stored rows by position.
 * QueryRowSource converts the query's current row through its field list. PagedRowSource refills a
 * page from the keyset pager once the current page is spent. Each field converts through its
 * toText when set, otherwise through QVariant::toString.
 */
#include "export/row_source.h"

#include <QSqlRecord>

#include "data/money.h"

namespace fv::spreadsheet {

bool ListRowSource::next(QStringList& row) {
    if (at_ >= rows_.size()) return false;
    row = rows_.at(at_++);
    return true;
}

QueryField moneyField(int index) {
    // A null value stays empty text rather than a formatted zero.
    return {index, [](const QVariant& v) { return v.isNull() ? QString() : Money::fromVariant(v).toString(); }};
}

QueryRowSource::QueryRowSource(QSqlQuery query, std::optional<qint64> expected)
    : QueryRowSource(std::move(query), QList<QueryField>{}, expected) {
    // This reads query_, not query, because the delegated constructor has already moved the
    // parameter into the member.
    const int count = query_.record().count();
    for (int i = 0; i < count; ++i) fields_.append(QueryField{i, {}});
}

QueryRowSource::QueryRowSource(QSqlQuery query, QList<QueryField> fields, std::optional<qint64> expected)
    : query_(std::move(query)), fields_(std::move(fields)), expected_(expected) {
    // QSqlQuery::size() is -1 when the driver cannot tell, which leaves the count unknown. A count
    // given by the caller is kept.
    if (!expected_ && query_.size() >= 0) expected_ = query_.size();
}

bool QueryRowSource::next(QStringList& row) {
    if (!query_.next()) return false;
    row.clear();
    row.reserve(fields_.size());
    for (const QueryField& f : fields_) {
        const QVariant v = query_.value(f.index);
        row.append(f.toText ? f.toText(v) : v.toString());
    }
    return true;
}

PagedRowSource::PagedRowSource(Db& db, const PagedSelect& list, QList<QueryField> fields,
                               std::optional<qint64> expected)
    : db_(db), pager_(db.engine(), list), fields_(std::move(fields)), expected_(expected) {}

bool PagedRowSource::next(QStringList& row) {
    // A new page is fetched only when the current one is used up. An empty page also ends the
    // rows, so a pager that returns nothing stops the export.
    if (at_ >= page_.size()) {
        if (pager_.atEnd()) return false;
        page_ = pager_.next(db_, PageRows);
        at_ = 0;
        if (page_.isEmpty()) return false;
    }
    const QVector<QVariant>& values = page_[at_++];
    row.clear();
    row.reserve(fields_.size());
    for (const QueryField& f : fields_) {
        // QVector::value gives an invalid QVariant for a position past the row's end, so such a
        // field reads as empty text by default.
        const QVariant& v = values.value(f.index);
        row.append(f.toText ? f.toText(v) : v.toString());
    }
    return true;
}

}  // namespace fv::spreadsheet
