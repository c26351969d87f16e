/*
 * Generates the non-order documents the reports read, inside one Transaction. Six header
 * statements, and line statements for the four material kinds, are prepared once and paired with
 * `kinds` by index. The days are then walked oldest first, with `perDay` rounds each. A running
 * counter `n`, which is never reset between days, picks the store, handler, method, void flag,
 * prices and ids by remainders. Each round inserts one header per kind (plus two lines for the
 * material kinds), a top-up, a receipt, a payment, a return and a collection. Any failed insert
 * throws DbError through `exec`, so `commit` is reached only when every row went in.
 */
#include "support/report_documents.h"

#include <QSqlError>
#include <QSqlQuery>
#include <memory>
#include <vector>

#include "data/money.h"
#include "data/transaction.h"

namespace fv::bench {

namespace {

// The three lists are indexed by `n % 3`, `n % 6` and `n % 4`, which match their sizes, so every
// entry is used in turn.
const QString Stores[] = {"总店", "分店", "东门店"};
const QString Staff[] = {"小王", "小李", "小张", "小赵", "小陈", "小周"};
const QString Methods[] = {"现金", "微信", "支付宝", "刷卡"};

// Binds `values` positionally, in list order, so each list must follow the placeholder order of
// the prepared statement. Throws DbError with the driver's text on the first failing insert.
void exec(QSqlQuery& q, const QVariantList& values) {
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) throw DbError("cannot generate report documents: " + q.lastError().text());
}

// `table` names the header table and `warehouse` the column that takes the store's warehouse.
// `money` chooses the header form with the CID, total, paid and balance columns, and adds the
// HCSum column to the lines.
struct Kind {
    const char* table;
    const char* warehouse;  // empty: no partner or money columns (loss, overflow)
    bool money;
};

}  // namespace

void addReportDocuments(Db& db, int perDay, int days, const QDate& lastDay, int materials) {
    Transaction tx(db);
    // Only the HC_ kinds get line rows; the SP_ kinds are headers alone (see `arrangement`).
    const Kind kinds[] = {{"HC_In", "HName", true},  {"HC_XS", "HName", true},  {"HC_BS", "HName", false},
                          {"HC_BY", "HName", false}, {"SP_JH", "WName", true},  {"SP_XS", "WName", true}};
    // Kept in the same order as `kinds`, so `statements[k]` belongs to `kinds[k]`. The second
    // pointer is null for the SP_ kinds.
    std::vector<std::pair<std::unique_ptr<QSqlQuery>, std::unique_ptr<QSqlQuery>>> statements;
    for (const Kind& k : kinds) {
        auto header = std::make_unique<QSqlQuery>(db.handle());
        auto line = std::make_unique<QSqlQuery>(db.handle());
        const QString t = k.table;
        // The money form has 12 placeholders and the plain form has 7, which matches the two
        // `exec` lists in the loop.
        header->prepare(k.money ? QString("INSERT INTO %1 (theDate, myDate, theNum, CID, theHJ, theMoney, theYE, ACName, "
                                          "%2, theJSR, Remark, UName, MDName, theDel, theKC) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '系统管理员', ?, ?, '是')")
                                      .arg(t, k.warehouse)
                                : QString("INSERT INTO %1 (theDate, myDate, theNum, %2, theJSR, Remark, UName, MDName, "
                                          "theDel, theKC) VALUES (?, ?, ?, ?, ?, '', '系统管理员', ?, ?, '是')")
                                      .arg(t, k.warehouse));
        const bool arrangement = t.startsWith("SP_");
        if (!arrangement)
            line->prepare(k.money ? QString("INSERT INTO %1_List (theNum, HCID, HCCount, HCPrice, HCSum, Remark, theBH) "
                                            "VALUES (?, ?, ?, ?, ?, '', ?)")
                                        .arg(t)
                                  : QString("INSERT INTO %1_List (theNum, HCID, HCCount, HCPrice, Remark, theBH) "
                                            "VALUES (?, ?, ?, ?, '', ?)")
                                        .arg(t));
        // A null line statement makes `statements[k].second.get()` false in the loop, so no lines
        // are written for arrangement documents.
        if (arrangement) line.reset();
        statements.emplace_back(std::move(header), std::move(line));
    }
    QSqlQuery topUp(db.handle()), in(db.handle()), out(db.handle()), ret(db.handle()), ys(db.handle());
    topUp.prepare("INSERT INTO UAddMeony (theDate, myDate, CID, AMoney, ZMoney, ZType, UName, Remark, theCount, MDName, "
                  "theNum, theDel, ACName) VALUES (?, ?, ?, ?, ?, ?, ?, '', 0, ?, ?, ?, '')");
    for (QSqlQuery* q : {&in, &out})
        q->prepare(QString("INSERT INTO %1 (theDate, myDate, theNum, theMoney, ACName, UName, Remark, CID, MDName, theDel, "
                           "theJSR) VALUES (?, ?, ?, ?, ?, '系统管理员', '', ?, ?, ?, ?)")
                       .arg(q == &in ? "UA_In" : "UA_Out"));
    ret.prepare("INSERT INTO UO_TH (theNum, theType, theName, theUnit, thePrice, theCount, theMoney, MDName, UName, Remark, "
                "theDate, theCK, InName, MType, myDate, theID, theKC) "
                "VALUES (?, '花艺', '花束', '束', ?, 1, ?, ?, ?, '', ?, '总店仓库', '系统管理员', '现金', ?, 1, '是')");
    ys.prepare("INSERT INTO UO_YS (theDate, theNum, MDName, theType, theMoney, InName, Remark, myDate, theJSR) "
               "VALUES (?, ?, ?, ?, ?, '系统管理员', '', ?, ?)");
    int n = 0;
    // Oldest day first: with days = 3 and lastDay 2026-12-13, the days are 12-11, 12-12 and 12-13.
    for (int day = days - 1; day >= 0; --day) {
        const QDate d = lastDay.addDays(-day);
        const QString date = d.toString(Qt::ISODate);
        for (int i = 0; i < perDay; ++i, ++n) {
            const QString store = Stores[n % 3], handler = Staff[n % 6], method = Methods[n % 4];
            const QString voided = n % 50 == 7 ? "是" : "否";
            // The document number is the date plus a 3-digit daily index, e.g. the 5th document on
            // 2026-12-13 is "261213-005".
            const QString number = d.toString("yyMMdd") + "-" + QString::number(i + 1).rightJustified(3, u'0');
            const Money price = Money::yuan(1 + n % 20);
            const int count = 1 + n % 30;
            // Twice `count` because each header gets two lines of `price * count`. For n = 23:
            // price 4 yuan, count 24, total 192. Since 23 % 5 ≠ 0 it is fully paid with a balance
            // of 0. For n = 25: total 6 × 52 = 312, paid 0, balance 312.
            const Money total = price * (2 * count);
            const Money paid = n % 5 == 0 ? Money() : total;
            for (size_t k = 0; k < statements.size(); ++k) {
                const Kind& kind = kinds[k];
                QSqlQuery& header = *statements[k].first;
                const QString warehouse = store + "仓库";
                if (kind.money)
                    exec(header, {date, date, number, 1 + n % 20, total.toVariant(), paid.toVariant(),
                                  (total - paid).toVariant(), method, warehouse, handler, store, voided});
                else
                    exec(header, {date, date, number, warehouse, handler, store, voided});
                if (QSqlQuery* line = statements[k].second.get())
                    for (int l = 0; l < 2; ++l) {
                        // Material ids cycle over 1 … `materials`, e.g. n = 3, l = 1, materials =
                        // 1000 gives id 23. `materials` must be positive for the remainder.
                        QVariantList v{number, 1 + (n * 7 + l) % materials, count, price.toVariant()};
                        if (kind.money) v << (price * count).toVariant();
                        v << l + 1;
                        exec(*line, v);
                    }
            }
            // CID steps by 3 over 1, 4, … 2998. AMoney is 100–500 yuan in steps of 100 (`n % 5 *
            // 100` is `(n % 5) * 100`), and ZMoney is 0, 10 or 20.
            exec(topUp, {date, date, 1 + (n % 1000) * 3, Money::yuan(100 + n % 5 * 100).toVariant(),
                         Money::yuan(n % 3 * 10).toVariant(), method, handler, store, number, voided});
            // Binds in the statement's placeholder order, with UName and Remark fixed as literals:
            // date, date, number, money, ACName, partner 1 … 20, store, void flag, handler.
            exec(in, {date, date, number, Money::yuan(50 + n % 100).toVariant(), method, 1 + n % 20, store, voided, handler});
            exec(out, {date, date, number, Money::yuan(80 + n % 100).toVariant(), method, 1 + n % 20, store, voided,
                       handler});
            // A return/collection number with no dash and a 5-digit index, e.g. "26121300005".
            const QString order = d.toString("yyMMdd") + QString::number(i + 1).rightJustified(5, u'0');
            // thePrice and theMoney are both `price`, because the return's count is fixed at 1.
            exec(ret, {order, price.toVariant(), price.toVariant(), store, handler, date, date});
            exec(ys, {date, order, store, method, Money::yuan(20 + n % 30).toVariant(), date, handler});
        }
    }
    tx.commit();
}

}  // namespace fv::bench
