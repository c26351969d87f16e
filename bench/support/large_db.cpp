#include "support/large_db.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "data/schema/upgrade.h"

namespace fv::bench {

QString scratchFolder() {
    static QTemporaryDir dir(QDir::tempPath() + "/florvane-bench-XXXXXX");
    return dir.path();
}

Db newShopDatabase(const QString& file) {
    QFile::remove(file);
    Db db = Db::openSqlite(file);
    schema::ensureSchema(db);
    return db;
}

void addOrders(Db& db, int total, int onDay, const QDate& day) {
    Transaction tx(db);
    QSqlQuery q(db.handle());
    q.prepare("INSERT INTO UOrder (theDate, myDate, theNum, MDName, theState, theDel, MHJ) "
              "VALUES (?, ?, ?, '总店', '已送', '否', ?)");
    const int earlier = total - onDay;
    const int perDay = 400;
    for (int i = 0; i < total; ++i) {
        const bool today = i >= earlier;
        const QDate d = today ? day : day.addDays(-1 - i / perDay);
        const int counter = today ? i - earlier + 1 : i % perDay + 1;
        const QString date = d.toString("yyyy-MM-dd");
        q.addBindValue(date);
        q.addBindValue(date);
        q.addBindValue(d.toString("yyMMdd") + QString::number(counter).rightJustified(5, u'0'));
        q.addBindValue(qlonglong(1000000 + i));
        if (!q.exec()) throw DbError("cannot generate orders");
    }
    tx.commit();
}

}  // namespace fv::bench
