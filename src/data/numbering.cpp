#include "data/numbering.h"

#include "data/schema/ddl.h"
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

// PostgreSQL, a counter that already runs: advances it and tells whether the number is free, in one
// statement. Empty when the period has no counter yet or the number is taken.
QString drawInOneStatement(Db& db, const Series& s, const QString& key) {
    const QString counter = "CASE WHEN length(theValue::text) >= ? THEN theValue::text "
                            "ELSE lpad(theValue::text, ?, '0') END";
    const QVariantList row = db.firstRow(
        "WITH c AS (UPDATE SNumber SET theValue = theValue + 1 WHERE theKey = ? RETURNING theValue) "
        "SELECT theValue, EXISTS (SELECT 1 FROM " + s.table + " WHERE " + s.column + " = ? || " + counter + ") FROM c",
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

// What next() would give now, read without writing: the counter's next value (or the start of a
// new period), past the numbers already stored.
QString peek(Db& db, const Series& s) {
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
Series materialSeries(const QDate& d) { return monthSeries("BHC", "1", d); }
Series arrangementSeries(const QDate& d) { return monthSeries("BSP", "2", d); }

}  // namespace

const QStringList& documentTables() {
    static const QStringList tables = {"HC_In", "HC_XS", "HC_BZ", "HC_DB", "HC_BS", "HC_BY", "SP_JH", "SP_XS",
                                       "SP_DB", "SP_BS", "SP_BY", "SP_ZZ", "UA_In", "UA_Out", "UOut", "UAddMeony"};
    return tables;
}

QString NewDDNum(Db& db, const QDate& workDate) { return next(db, orderSeries(workDate)); }

QString NewTempNum(Db& db, const QDate& workDate) { return next(db, daySeries("UTemp", "TNum", workDate, "", 5)); }

QString myNewNum(Db& db, const QString& table, const QDate& workDate) {
    const auto found = std::find_if(documentTables().begin(), documentTables().end(),
                                    [&](const QString& t) { return t.compare(table, Qt::CaseInsensitive) == 0; });
    if (found == documentTables().end()) throw DbError("没有这种单据：" + table);
    return next(db, daySeries(*found, "theNum", workDate, "-", 3));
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
