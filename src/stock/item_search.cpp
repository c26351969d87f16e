#include "stock/item_search.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "data/text_search.h"

namespace fv::stock {

namespace {

// " FROM <table> WHERE" live, enabled rows holding the text, without the excluded IDs, with the
// stock condition, " ORDER BY theType, theName, ID" (the order of the catalogue's search index).
// The table is BHC or BSP, named by the functions below.
SqlFragment fromWhere(const QString& table, const ItemSearch& s) {
    SqlFragment f{" FROM " + table + " WHERE theDel = ? AND theState = ? AND ",
                  {QStringLiteral("否"), QStringLiteral("启用")}};
    f += containsAny({"thePY", "theName", "theNum"}, s.typed);
    if (!s.excluded.isEmpty()) {
        QStringList marks;
        for (qint64 id : s.excluded) {
            marks << "?";
            f.values << id;
        }
        f.sql += " AND ID NOT IN (" + marks.join(", ") + ")";
    }
    f += s.stockCondition;
    f.sql += " ORDER BY theType, theName, ID";
    return f;
}

// Hidden columns under quoted aliases, so that both engines report them in this spelling.
const QString Hidden = QStringLiteral("ID AS \"ID\", theJJ AS \"theJJ\"");

SqlFragment select(const QString& columns, const QString& from, const ItemSearch& s) {
    SqlFragment f{"SELECT " + columns, {}};
    f += fromWhere(from, s);
    return f;
}

QString orderItemColumns(StockKind kind) {
    const bool material = kind == StockKind::Material;
    return QStringLiteral("theNum AS \"编号\", theType AS \"分类\", theName AS \"名称\", theUnit AS \"单位\", ") +
           (material ? "theFJ" : "theMoney") + " AS \"单价\", Remark AS \"备注\", " + Hidden + ", " +
           (material ? "theCD" : "theHYS") + " AS \"theHYS\"";
}

QString table(StockKind kind) { return kind == StockKind::Material ? "BHC" : "BSP"; }

}  // namespace

SqlFragment materialSearch(const ItemSearch& s, ShownPrice price) {
    const QString shown = price == ShownPrice::Cost ? "theJJ" : "theFJ";
    return select("theNum AS \"花材编号\", theType AS \"花材分类\", theName AS \"花材名称\", theUnit AS \"单位\", " +
                      shown + " AS \"单价\", Remark AS \"备注\", " + Hidden + ", theFJ AS \"theFJ\"",
                  "BHC", s);
}

SqlFragment arrangementSearch(const ItemSearch& s, ShownPrice price) {
    const QString shown = price == ShownPrice::Cost ? "theJJ" : "theMoney";
    return select("theNum AS \"花艺编号\", theType AS \"花艺分类\", theName AS \"花艺名称\", theUnit AS \"单位\", " +
                      shown + " AS \"单价\", Remark AS \"备注\", " + Hidden,
                  "BSP", s);
}

SqlFragment orderItemSearch(StockKind kind, const ItemSearch& s) {
    return select(orderItemColumns(kind), table(kind), s);
}

SqlFragment orderItemRow(StockKind kind, qint64 id) {
    return {"SELECT " + orderItemColumns(kind) + " FROM " + table(kind) + " WHERE ID = ?", {id}};
}

SearchMatches searchMatches(Db& db, const SqlFragment& statement) {
    // Two rows tell one from several; PostgreSQL would otherwise send every match.
    QSqlQuery q = db.exec(statement.sql + " LIMIT 2", statement.values);
    SearchMatches m;
    while (m.found < 2 && q.next()) {
        if (++m.found > 1) continue;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) m.only.insert(r.fieldName(i), r.value(i));
    }
    if (m.found != 1) m.only.clear();
    return m;
}

}  // namespace fv::stock
