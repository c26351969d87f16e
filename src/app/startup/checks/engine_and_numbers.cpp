// The engine's own check of the file, and document numbers that repeat within their series.
#include <QSqlError>
#include <QSqlQuery>

#include "app/startup/checks/integrity_checks.h"
#include "data/numbering.h"

namespace fv::checks {

int checkEngine(Db& db, QTextStream& out, bool full) {
    if (db.engine() != Engine::SQLite) return 0;
    int findings = 0;
    const auto finding = [&](const QString& line) {
        out << "数据库文件损坏：" << line << "\n";
        ++findings;
    };
    try {
        // The engine lists what it found, one row each, and may stop at damage it cannot read past.
        QSqlQuery q = db.exec(full ? "PRAGMA integrity_check" : "PRAGMA quick_check");
        while (q.next())
            if (const QString line = q.value(0).toString(); line != "ok") finding(line);
        if (q.lastError().isValid()) finding(q.lastError().text());
    } catch (const DbError& e) {
        finding(e.message());
    }
    return findings;
}

int checkNumbers(Db& db, QTextStream& out) {
    // (table, number column) of every series the shared numbering draws from; empty numbers are
    // rows from before their table was numbered.
    QList<std::pair<QString, QString>> series = {{"UOrder", "theNum"}, {"UTemp", "TNum"}};
    for (const QString& table : numbering::documentTables()) series.append({table, "theNum"});
    int findings = 0;
    for (const auto& [table, column] : series) {
        QSqlQuery q = db.exec(QString("SELECT %1, COUNT(*) FROM %2 WHERE %1 <> '' GROUP BY %1 HAVING COUNT(*) > 1 "
                                      "ORDER BY %1")
                                  .arg(column, table));
        while (q.next()) {
            out << QString("单据编号重复：%1 的编号 %2 出现 %3 次\n")
                       .arg(table, q.value(0).toString())
                       .arg(q.value(1).toLongLong());
            ++findings;
        }
    }
    return findings;
}

}  // namespace fv::checks
