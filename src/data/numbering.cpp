#include "data/numbering.h"

#include <QRandomGenerator>

#include "data/schema/ddl.h"
#include "data/sql_fragment.h"
#include "data/transaction.h"

namespace fv::numbering {

namespace {

struct Series {
    QString table;
    QString column;      // where the numbers are stored
    QString prefix;      // text before the counter
    int width;           // zero-padded width of the counter
    QString period;      // counter key suffix: the day, month or year the counter runs over
    QString scopeWhere;  // the rows of the period (the historical count)
    QVariantList scopeValues;
    QString seedPrefix;  // every number of the period starts with this; the counter follows prefix
};

QString format(const Series& s, qint64 counter) {
    return s.prefix + QString::number(counter).rightJustified(s.width, u'0');
}

// Where the counter of a new period starts: after the period's row count (the historical rule)
// and after the highest number of the period already stored, whichever is greater. Both are
// index look-ups. A number that still collides is skipped by next().
qint64 usedSoFar(Db& db, const Series& s) {
    const qint64 rows = db.scalar("SELECT COUNT(*) FROM " + s.table + " WHERE " + s.scopeWhere, s.scopeValues).toLongLong();
    const QString highest = db.scalar("SELECT MAX(" + s.column + ") FROM " + s.table + " WHERE " + s.column +
                                          " >= ? AND " + s.column + " < ?",
                                      {s.seedPrefix, s.seedPrefix + "~"})
                                .toString();
    bool ok = false;
    const qint64 counter = highest.size() > s.prefix.size() ? QStringView(highest).mid(s.prefix.size()).toLongLong(&ok) : 0;
    return std::max(rows, ok ? counter : 0);
}

bool taken(Db& db, const Series& s, const QString& number) {
    return db.scalar("SELECT 1 FROM " + s.table + " WHERE " + s.column + " = ?", {number}).isValid();
}

QString counterKey(const Series& s) {
    schema::checkedIdentifier(s.table);
    schema::checkedIdentifier(s.column);
    return s.table + "|" + s.period;
}

// The counter as its number's text, in SQL (PostgreSQL): zero-padded to the width, written whole
// when it outgrows it, as format() does. Two values: the width, twice.
QString counterText(const QString& counter) {
    return "CASE WHEN length((" + counter + ")::text) >= ? THEN (" + counter + ")::text ELSE lpad((" + counter +
           ")::text, ?, '0') END";
}

// usedSoFar in SQL (PostgreSQL), the rows that carry `leftOut` (the open transaction's placeholder,
// when given) not counted.
SqlFragment periodStart(const Series& s, const QString& leftOut) {
    const QString digits = QString::number(s.prefix.size() + 1);
    SqlFragment start{"GREATEST((SELECT COUNT(*) FROM " + s.table + " WHERE " + s.scopeWhere, s.scopeValues};
    if (!leftOut.isEmpty()) start += {" AND (" + s.column + " IS NULL OR " + s.column + " <> ?)", {leftOut}};
    start += {"), COALESCE((SELECT CASE WHEN substr(m, " + digits + ") ~ '^[0-9]{1,18}$' THEN substr(m, " + digits +
                  ")::bigint ELSE 0 END FROM (SELECT MAX(" + s.column + ") AS m FROM " + s.table + " WHERE " +
                  s.column + " >= ? AND " + s.column + " < ?) h), 0))",
              {s.seedPrefix, s.seedPrefix + "~"}};
    return start;
}

// PostgreSQL, a counter that already runs: advances it and tells whether the number is free, in one
// statement. Empty when the period has no counter yet or the number is taken.
QString drawInOneStatement(Db& db, const Series& s, const QString& key) {
    const QVariantList row = db.firstRow(
        "WITH c AS (UPDATE SNumber SET theValue = theValue + 1 WHERE theKey = ? RETURNING theValue) "
        "SELECT theValue, EXISTS (SELECT 1 FROM " + s.table + " WHERE " + s.column + " = ? || " +
            counterText("theValue") + ") FROM c",
        {key, s.prefix, s.width, s.width});
    if (row.size() < 2 || row[1].toBool()) return {};
    return format(s, row[0].toLongLong());
}

QString next(Db& db, const Series& s) {
    const QString key = counterKey(s);
    return inTransaction(db, [&] {
        if (db.engine() == Engine::PostgreSQL)
            if (QString number = drawInOneStatement(db, s, key); !number.isEmpty()) return number;
        if (!db.scalar("SELECT 1 FROM SNumber WHERE theKey = ?", {key}).isValid())
            db.run("INSERT INTO SNumber (theKey, theValue) VALUES (?, ?) ON CONFLICT (theKey) DO NOTHING",
                   {key, usedSoFar(db, s)});
        QString number;
        do {
            // The update locks the counter row until commit: a second client waits here.
            db.run("UPDATE SNumber SET theValue = theValue + 1 WHERE theKey = ?", {key});
            number = format(s, db.scalar("SELECT theValue FROM SNumber WHERE theKey = ?", {key}).toLongLong());
        } while (taken(db, s, number));
        return number;
    });
}

// next() sent with the COMMIT: the same counter, start of a new period and skip of numbers already
// stored, each in SQL, so that nothing waits for an answer in between.
QString nextAtCommit(Db& db, const Series& s, const QList<Place>& places, const Drawn& drawn, QString stand = {}) {
    if (db.engine() != Engine::PostgreSQL || db.transactionDepth() == 0) {
        const QString number = next(db, s);
        if (drawn) drawn(number);
        return number;
    }
    const QString key = counterKey(s);
    if (stand.isEmpty()) stand = placeholder();
    // A new period starts after its rows (this save's own left out, as they were not yet written
    // when the number was drawn at once) and after the highest number already stored.
    const SqlFragment start = periodStart(s, stand);
    db.atCommit("INSERT INTO SNumber (theKey, theValue) SELECT ?, " + start.sql +
                    " WHERE NOT EXISTS (SELECT 1 FROM SNumber WHERE theKey = ?) ON CONFLICT (theKey) DO NOTHING",
                QVariantList{key} + start.values + QVariantList{key});
    // The first update locks the counter row until the commit that follows it in the same round
    // trip. It is a plain increment because a draw that waited for another client's commit is
    // worked out again from the row that client left only for the row's own columns: a subquery
    // would still count from the value read before the wait and hand out that client's number.
    // The second one, on the row now held, passes over numbers already stored.
    db.atCommit("UPDATE SNumber SET theValue = theValue + 1 WHERE theKey = ?", {key});
    db.atCommit("UPDATE SNumber SET theValue = (WITH RECURSIVE f(n) AS (SELECT SNumber.theValue UNION ALL "
                "SELECT n + 1 FROM f WHERE EXISTS (SELECT 1 FROM " + s.table + " WHERE " + s.column + " = ? || " +
                counterText("n") + ")) SELECT MAX(n) FROM f) WHERE theKey = ? RETURNING theValue",
                {s.prefix, s.width, s.width, key}, [s, drawn](const QList<QVariantList>& rows) {
                    if (rows.isEmpty() || rows.first().isEmpty()) throw DbError("数据库操作失败：没有取到编号");
                    if (drawn) drawn(format(s, rows.first().first().toLongLong()));
                });
    for (const Place& p : places) {
        QStringList sets;
        QVariantList values;
        for (const QString& c : p.columns) sets.append(schema::checkedIdentifier(c) + " = x.fv_number");
        for (const QString& c : p.texts) {
            sets.append(schema::checkedIdentifier(c) + " = replace(" + c + ", ?, x.fv_number)");
            values.append(stand);
        }
        const SqlFragment rows = p.rows.isEmpty() ? SqlFragment{p.columns.first() + " = ?", {stand}} : p.rows;
        db.atCommit("UPDATE " + schema::checkedIdentifier(p.table) + " SET " + sets.join(", ") + " FROM (SELECT ? || " +
                        counterText("theValue") + " AS fv_number FROM SNumber WHERE theKey = ?) x WHERE " + rows.sql,
                    values + QVariantList{s.prefix, s.width, s.width, key} + rows.values);
    }
    return stand;
}

// What next() would give now, read without writing: the counter's next value (or the start of a
// new period), past the numbers already stored.
QString peek(Db& db, const Series& s) {
    if (db.engine() == Engine::PostgreSQL) {
        // One statement, so that a screen showing the proposal waits for one answer from the server.
        const SqlFragment start = periodStart(s, {});
        const QVariant n = db.scalar(
            "WITH RECURSIVE f(n) AS (SELECT COALESCE((SELECT theValue FROM SNumber WHERE theKey = ?), " + start.sql +
                ") + 1 UNION ALL SELECT n + 1 FROM f WHERE EXISTS (SELECT 1 FROM " + s.table + " WHERE " + s.column +
                " = ? || " + counterText("n") + ")) SELECT MAX(n) FROM f",
            QVariantList{counterKey(s)} + start.values + QVariantList{s.prefix, s.width, s.width});
        return format(s, n.toLongLong());
    }
    const QVariant stored = db.scalar("SELECT theValue FROM SNumber WHERE theKey = ?", {counterKey(s)});
    qint64 counter = stored.isValid() ? stored.toLongLong() : usedSoFar(db, s);
    QString number;
    do number = format(s, ++counter);
    while (taken(db, s, number));
    return number;
}

QString yymmdd(const QDate& d) { return d.toString("yyMMdd"); }
QString yymm(const QDate& d) { return d.toString("yyMM"); }

Series daySeries(const QString& table, const QString& column, const QDate& d, const QString& separator, int width) {
    const QString prefix = yymmdd(d) + separator;
    return {table, column, prefix, width, yymmdd(d), "theDate = ?", {d.toString("yyyy-MM-dd")}, prefix};
}

Series monthSeries(const QString& table, const QString& lead, const QDate& d) {
    const QString prefix = lead + yymm(d);
    return {table,  "theNum", prefix, 5, d.toString("yyyy-MM"), "theDate >= ? AND theDate <= ?",
            {d.toString("yyyy-MM-01"), d.toString("yyyy-MM-31")}, prefix};
}

Series orderSeries(const QDate& d) { return daySeries("UOrder", "theNum", d, "", 5); }
Series tempSeries(const QDate& d) { return daySeries("UTemp", "TNum", d, "", 5); }
Series materialSeries(const QDate& d) { return monthSeries("BHC", "1", d); }
Series arrangementSeries(const QDate& d) { return monthSeries("BSP", "2", d); }

Series documentSeries(const QString& table, const QDate& workDate) {
    const auto found = std::find_if(documentTables().begin(), documentTables().end(),
                                    [&](const QString& t) { return t.compare(table, Qt::CaseInsensitive) == 0; });
    if (found == documentTables().end()) throw DbError("没有这种单据：" + table);
    return daySeries(*found, "theNum", workDate, "-", 3);
}

}  // namespace

const QStringList& documentTables() {
    static const QStringList tables = {"HC_In", "HC_XS", "HC_BZ", "HC_DB", "HC_BS", "HC_BY", "SP_JH", "SP_XS",
                                       "SP_DB", "SP_BS", "SP_BY", "SP_ZZ", "UA_In", "UA_Out", "UOut", "UAddMeony"};
    return tables;
}

QString NewDDNum(Db& db, const QDate& workDate) { return next(db, orderSeries(workDate)); }

QString NewTempNum(Db& db, const QDate& workDate) { return next(db, tempSeries(workDate)); }

QString NewDDNumAtCommit(Db& db, const QDate& workDate, const QList<Place>& places, Drawn drawn,
                         const QString& stand) {
    return nextAtCommit(db, orderSeries(workDate), places, drawn, stand);
}

QString NewTempNumAtCommit(Db& db, const QDate& workDate, const QList<Place>& places, Drawn drawn) {
    return nextAtCommit(db, tempSeries(workDate), places, drawn);
}

QString myNewNum(Db& db, const QString& table, const QDate& workDate) {
    return next(db, documentSeries(table, workDate));
}

QString myNewNumAtCommit(Db& db, const QString& table, const QDate& workDate, const QList<Place>& places,
                         Drawn drawn, const QString& stand) {
    return nextAtCommit(db, documentSeries(table, workDate), places, drawn, stand);
}

QString placeholder() {
    QString text(10, u'A');
    for (QChar& c : text) c = QChar(u'A' + QRandomGenerator::system()->bounded(26));
    return text;
}

QString NewHCNum(Db& db, const QDate& workDate) { return next(db, materialSeries(workDate)); }

QString NewSP_In(Db& db, const QDate& workDate) { return next(db, arrangementSeries(workDate)); }

QString NewNum_C(Db& db, const QDate& workDate) {
    const QString year = workDate.toString("yyyy");
    return next(db, {"BCustom", "CNum", "HY" + yymm(workDate), 5, year,
                     "theDate >= ? AND theDate <= ? AND theType = ?",
                     {year + "-01-01", year + "-12-31", QString("会员")}, "HY" + workDate.toString("yy")});
}

QString proposedDDNum(Db& db, const QDate& workDate) { return peek(db, orderSeries(workDate)); }

QString proposedHCNum(Db& db, const QDate& workDate) { return peek(db, materialSeries(workDate)); }

QString proposedSP_In(Db& db, const QDate& workDate) { return peek(db, arrangementSeries(workDate)); }

}  // namespace fv::numbering
