#include "stock/item_search.h"

#include "data/text_search.h"

namespace fv::stock {

namespace {

// Live, enabled rows of the table holding the text, without the excluded IDs, with the stock
// condition, in the order of the catalogue's search index (theType, theName, ID). The table is
// BHC or BSP, named by the functions below.
PagedSelect select(const QString& columns, const QString& table, const ItemSearch& s) {
    SqlFragment where{"theDel = ? AND theState = ? AND ", {QStringLiteral("否"), QStringLiteral("启用")}};
    where += containsAny({"thePY", "theName", "theNum"}, s.typed);
    if (!s.excluded.isEmpty()) {
        QStringList marks;
        for (qint64 id : s.excluded) {
            marks << "?";
            where.values << id;
        }
        where.sql += " AND ID NOT IN (" + marks.join(", ") + ")";
    }
    where += s.stockCondition;
    return {columns, table, where, orderTerms("theType, theName")};
}

// Hidden columns under quoted aliases, so that both engines report them in this spelling.
const QString Hidden = QStringLiteral("ID AS \"ID\", theJJ AS \"theJJ\"");

QString orderItemColumns(StockKind kind) {
    const bool material = kind == StockKind::Material;
    return QStringLiteral("theNum AS \"编号\", theType AS \"分类\", theName AS \"名称\", theUnit AS \"单位\", ") +
           (material ? "theFJ" : "theMoney") + " AS \"单价\", Remark AS \"备注\", " + Hidden + ", " +
           (material ? "theCD" : "theHYS") + " AS \"theHYS\"";
}

QString table(StockKind kind) { return kind == StockKind::Material ? "BHC" : "BSP"; }

}  // namespace

PagedSelect materialSearch(const ItemSearch& s, ShownPrice price) {
    const QString shown = price == ShownPrice::Cost ? "theJJ" : "theFJ";
    return select("theNum AS \"花材编号\", theType AS \"花材分类\", theName AS \"花材名称\", theUnit AS \"单位\", " +
                      shown + " AS \"单价\", Remark AS \"备注\", " + Hidden + ", theFJ AS \"theFJ\"",
                  "BHC", s);
}

PagedSelect arrangementSearch(const ItemSearch& s, ShownPrice price) {
    const QString shown = price == ShownPrice::Cost ? "theJJ" : "theMoney";
    return select("theNum AS \"花艺编号\", theType AS \"花艺分类\", theName AS \"花艺名称\", theUnit AS \"单位\", " +
                      shown + " AS \"单价\", Remark AS \"备注\", " + Hidden,
                  "BSP", s);
}

PagedSelect orderItemSearch(StockKind kind, const ItemSearch& s) {
    return select(orderItemColumns(kind), table(kind), s);
}

PagedSelect orderItemRow(StockKind kind, qint64 id) {
    return {orderItemColumns(kind), table(kind), {"ID = ?", {id}}, {}};
}

SearchMatches searchMatches(Db& db, const PagedSelect& search) {
    // Two rows tell one from several: a first page of two.
    KeysetPager pager(db.engine(), search);
    const QVector<QVector<QVariant>> rows = pager.next(db, 2);
    SearchMatches m;
    m.found = int(rows.size());
    if (m.found == 1)
        for (int i = 0; i < pager.columns().count(); ++i) m.only.insert(pager.columns().fieldName(i), rows[0][i]);
    return m;
}

}  // namespace fv::stock
