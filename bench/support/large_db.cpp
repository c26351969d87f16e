#include "support/large_db.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "data/money.h"
#include "data/schema/upgrade.h"
#include "funds/posting_kinds.h"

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

void addShopOrders(Db& db, int total, const QDate& day) {
    Transaction tx(db);
    QSqlQuery q(db.handle());
    q.prepare("INSERT INTO UOrder (theDate, myDate, theNum, MDName, theState, theDel, MHJ, MYE, theHQ, YDate) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const int perDay = 400;
    for (int i = 0; i < total; ++i) {
        const QDate d = day.addDays(-i / perDay);
        const QString date = d.toString("yyyy-MM-dd");
        const bool pickUp = i % 7 == 0;
        QString state = pickUp ? "已取" : "已送";
        if (i % 200 == 1) state = "未送";
        if (i % 300 == 2) state = "未取";
        q.addBindValue(date);
        q.addBindValue(date);
        q.addBindValue(d.toString("yyMMdd") + QString::number(i % perDay + 1).rightJustified(5, u'0'));
        q.addBindValue(i % 3 == 0 ? QStringLiteral("分店") : QStringLiteral("总店"));
        q.addBindValue(state);
        q.addBindValue(i % 100 == 5 ? QStringLiteral("是") : QStringLiteral("否"));
        q.addBindValue(qlonglong(2000000 + (i % 50) * 10000));
        q.addBindValue(qlonglong(i % 60 == 7 ? 500000 : 0));
        q.addBindValue(i % 80 == 9 ? QStringLiteral("是") : QStringLiteral("否"));
        q.addBindValue(date);
        if (!q.exec()) throw DbError("cannot generate orders");
    }
    tx.commit();
}

void addPersons(Db& db, int n) {
    Transaction tx(db);
    QSqlQuery person(db.handle());
    person.prepare("INSERT INTO BCustom (CNum, CName, CPhone, CBir, NLBir, theType, MDName, theDel) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    QSqlQuery jn(db.handle());
    jn.prepare("INSERT INTO BC_JN (CID, JNBir, JNMemo, ONum) VALUES (?, ?, '', '')");
    const QDate yearStart(2001, 1, 1);
    for (int i = 0; i < n; ++i) {
        const bool noBirthday = i % 5 == 4;
        const QString bir = noBirthday ? QString() : yearStart.addDays((i * 7919) % 365).toString("MM-dd");
        const QString lunarBir =
            noBirthday ? QString()
                       : QString("%1-%2").arg(i % 12 + 1, 2, 10, QChar('0')).arg((i * 31) % 30 + 1, 2, 10, QChar('0'));
        person.addBindValue(QString::number(100000 + i));
        person.addBindValue(QStringLiteral("客户%1").arg(i));
        person.addBindValue(QString::number(13800000000LL + i));
        person.addBindValue(bir);
        person.addBindValue(lunarBir);
        person.addBindValue(i % 3 == 0 ? QStringLiteral("会员") : i % 3 == 1 ? QStringLiteral("订花人") : QStringLiteral("收花人"));
        person.addBindValue(i % 2 == 0 ? QStringLiteral("总店") : QStringLiteral("分店"));
        person.addBindValue(i % 100 == 3 ? QStringLiteral("是") : QStringLiteral("否"));
        if (!person.exec()) throw DbError("cannot generate persons");
        if (i % 10 == 0) {
            jn.addBindValue(person.lastInsertId());
            jn.addBindValue(yearStart.addDays((i * 104729) % 365).toString("MM-dd"));
            if (!jn.exec()) throw DbError("cannot generate anniversaries");
        }
    }
    tx.commit();
}

void addStock(Db& db, int items) {
    Transaction tx(db);
    db.exec("INSERT INTO BWare (theName, MDName) VALUES (?, ?)", {"分店仓库", "分店"});
    QSqlQuery hc(db.handle());
    hc.prepare("INSERT INTO BHC (theNum, theName, theDel) VALUES (?, ?, '否')");
    QSqlQuery sp(db.handle());
    sp.prepare("INSERT INTO BSP (theNum, theName, theDel) VALUES (?, ?, '否')");
    QSqlQuery hckc(db.handle());
    hckc.prepare("INSERT INTO HCKC (HCID, HCCount, HName) VALUES (?, ?, ?)");
    QSqlQuery spkc(db.handle());
    spkc.prepare("INSERT INTO SPKC (SPID, SPCount, WName) VALUES (?, ?, ?)");
    for (int i = 0; i < items; ++i) {
        hc.addBindValue(QString::number(i));
        hc.addBindValue(QStringLiteral("花材%1").arg(i));
        sp.addBindValue(QString::number(i));
        sp.addBindValue(QStringLiteral("花艺%1").arg(i));
        if (!hc.exec() || !sp.exec()) throw DbError("cannot generate items");
        const QVariant hcId = hc.lastInsertId(), spId = sp.lastInsertId();
        for (const QString ware : {"总店仓库", "分店仓库"}) {
            const int count = (i + ware.size()) % 50 == 0 ? -2 : 10;
            hckc.addBindValue(hcId);
            hckc.addBindValue(count);
            hckc.addBindValue(ware);
            spkc.addBindValue(spId);
            spkc.addBindValue(count);
            spkc.addBindValue(ware);
            if (!hckc.exec() || !spkc.exec()) throw DbError("cannot generate stock");
        }
    }
    tx.commit();
}

QString stockLedgerWarehouse(int index) { return QStringLiteral("仓库%1").arg(index + 1, 2, 10, QChar('0')); }

void addStockLedger(Db& db, int rows) {
    Transaction tx(db);
    QSqlQuery q(db.handle());
    q.prepare("INSERT INTO HCKC (HCID, HCCount, HName) VALUES (?, ?, ?)");
    for (int i = 0; i < rows; ++i) {
        q.addBindValue(i / StockLedgerWarehouses + 1);
        q.addBindValue(int(qint64(i) * 7919 % 200) - 20);
        q.addBindValue(stockLedgerWarehouse(i % StockLedgerWarehouses));
        if (!q.exec()) throw DbError("cannot generate stock rows");
    }
    tx.commit();
}

void addMoneyLedger(Db& db, int rows, const QDate& lastDay) {
    using funds::PostingKind;
    // Twenty slots per round: ten order payments and one or two of every other kind.
    static const PostingKind roundOfKinds[20] = {
        PostingKind::OrderPayment,     PostingKind::OrderPayment,        PostingKind::OrderPayment,
        PostingKind::OrderPayment,     PostingKind::OrderPayment,        PostingKind::OrderPayment,
        PostingKind::OrderPayment,     PostingKind::OrderPayment,        PostingKind::OrderPayment,
        PostingKind::OrderPayment,     PostingKind::MaterialSale,        PostingKind::MaterialSale,
        PostingKind::ArrangementSale,  PostingKind::StoredValueTopUp,    PostingKind::PartnerReceipt,
        PostingKind::MaterialPurchase, PostingKind::ArrangementPurchase, PostingKind::PartnerPayment,
        PostingKind::Expense,          PostingKind::MaterialRental,
    };
    const QString methods[] = {"现金", "银联卡", "支付宝", "财付通", "会员卡"};
    const QString stores[] = {"总店", "分店", "东门店"};
    const QString handlers[] = {"小王", "小李", "小张", "小赵", "小陈", "小周"};
    const QString users[] = {"系统管理员", "收银一", "收银二", "店长"};
    const int days = 1095;
    const int perDay = (rows + days - 1) / days;

    Transaction tx(db);
    QSqlQuery q(db.handle());
    q.prepare("INSERT INTO UAList (theDate, theName, InMoney, OutMoney, Remark, UName, MDName, theJSR, theT, theNum) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < rows; ++i) {
        const QDate d = lastDay.addDays(i / perDay - (days - 1));
        const int inDay = i % perDay;
        const PostingKind kind = roundOfKinds[inDay % 20];
        const funds::PostingKindInfo& info = funds::postingKind(kind);
        QString number;
        if (kind == PostingKind::OrderPayment)
            number = d.toString("yyMMdd") + QString::number(inDay / 20 * 10 + inDay % 20 + 1).rightJustified(5, u'0');
        else if (kind == PostingKind::StoredValueTopUp)
            number = "HY" + d.toString("yyMM") + QString::number(i % 20000 + 1).rightJustified(5, u'0');
        else
            number = d.toString("yyMMdd") + "-" + QString::number(inDay / 20 + 1).rightJustified(3, u'0');
        const QString remark = kind == PostingKind::Expense ? funds::expenseSummary("管理费用", "水费", number)
                                                            : funds::summary(kind, number);
        const Money amount = Money::fromRaw(qint64(10 + (i * 37) % 990) * Money::Scale + (i % 4) * 2500);
        const bool in = info.direction == funds::Direction::In;
        q.addBindValue(d.toString("yyyy-MM-dd"));
        q.addBindValue(kind == PostingKind::OrderPayment ? methods[i % 5] : methods[i % 4]);
        q.addBindValue(in ? amount.toVariant() : Money().toVariant());
        q.addBindValue(in ? Money().toVariant() : amount.toVariant());
        q.addBindValue(remark);
        q.addBindValue(users[i % 4]);
        q.addBindValue(stores[i % 3]);
        q.addBindValue(handlers[i % 6]);
        q.addBindValue(info.documentKind);
        q.addBindValue(number);
        if (!q.exec()) throw DbError("cannot generate money ledger rows");
    }
    tx.commit();
}

}  // namespace fv::bench
