#include "members/stored_value.h"

#include <QDate>

#include "data/bounded_update.h"
#include "data/numbering.h"
#include "data/transaction.h"
#include "funds/money_ledger.h"

namespace fv::members {

namespace {

// The question before a change that takes the balance below zero; empty otherwise.
QString negativeQuestion(Money balance, Money change, const QString& action) {
    const Money after = balance + change;
    if (change >= Money() || after >= Money()) return {};
    return action + "后该会员账户余额将为 " + after.toString2() + " 元，确定要" + action + "吗？";
}

Money storedBalance(Db& db, qint64 cid) {
    return Money::fromVariant(db.scalar("SELECT AMoney FROM BCustom WHERE CID = ?", {cid}));
}

}  // namespace

// Refused inside the statement when the balance would pass the amount bound.
void moveStoredValue(Db& db, qint64 cid, Money change) {
    SqlFragment update{"UPDATE BCustom SET AMoney = AMoney + ? WHERE CID = ?", {change.toVariant(), cid}};
    update += staysWithin("AMoney", change.toVariant(), MaxAmount.toVariant());
    writeBounded(db, update, {"SELECT 1 FROM BCustom WHERE CID = ?", {cid}}, BalanceOutOfRange);
}

TopUpCheck checkTopUp(const TopUpEntry& e) {
    TopUpCheck c;
    c.problem = [&]() -> Problem {
        if (e.cid == 0) return {"会员 不能为空！请选择会员！", "CID"};
        if (e.method.trimmed().isEmpty()) return {"请选择 收款方式！", "ZType"};
        const Typed<Money> amount = readAmountField(e.amount, "储值金额", TopUpFormat);
        if (amount.isEmpty()) return {"储值金额 不能为空！", "AMoney"};
        if (!amount.value) return {amount.problem, "AMoney"};
        const Typed<Money> bonus = readAmountField(e.bonus, "赠送金额", TopUpFormat);
        if (bonus.isEmpty()) return {"赠送金额 不能为空！", "ZMoney"};
        if (!bonus.value) return {bonus.problem, "ZMoney"};
        if ((*amount.value + *bonus.value).isZero()) return {"储值金额 加 赠送金额 为 零，请重新录入！", "AMoney"};
        if (!(*amount.value + *bonus.value).withinBound()) return {outOfRange("储值金额 加 赠送金额"), "AMoney"};
        if (e.handler.trimmed().isEmpty()) return {"请选择 经手人！", "UName"};
        c.amount = *amount.value;
        c.bonus = *bonus.value;
        return {};
    }();
    return c;
}

QString topUpQuestion(Db& db, qint64 cid, Money change) {
    return negativeQuestion(storedBalance(db, cid), change, "保存");
}

QString voidQuestion(Db& db, qint64 topUpId) {
    QSqlQuery q = db.exec("SELECT CID, AMoney, ZMoney FROM UAddMeony WHERE ID = ? AND theDel = '否'", {topUpId});
    if (!q.next()) return {};
    const Money change = -(Money::fromVariant(q.value(1)) + Money::fromVariant(q.value(2)));
    return negativeQuestion(storedBalance(db, q.value(0).toLongLong()), change, "注销");
}

TopUpSaved topUp(Db& db, const TopUpEntry& e, const Actor& actor) {
    const TopUpCheck c = checkTopUp(e);
    if (c.problem) return {0, {}, c.problem};
    qint64 id = 0;
    QString drawn;
    TopUpSaved saved = inTransaction(db, [&]() -> TopUpSaved {
        const QVariant card = db.scalar("SELECT CNum FROM BCustom WHERE CID = ?", {e.cid});
        if (!card.isValid()) return {0, {}, {"会员 不能为空！请选择会员！", "CID"}};
        moveStoredValue(db, e.cid, c.amount + c.bonus);
        // The number is drawn with the commit: the rows carry a placeholder until then.
        const QString stand = numbering::placeholder();
        const QString number = numbering::myNewNumAtCommit(
            db, "UAddMeony", QDate::fromString(actor.workDate, Qt::ISODate),
            {{"UAddMeony", {"theNum"}},
             {"UAList", {"theNum"}, {"theT = ? AND theNum = ?", {funds::documentKind(funds::PostingKind::StoredValueTopUp), stand}}}},
            [&drawn](const QString& n) { drawn = n; }, stand);
        // theCount: the member's live top-ups before this one.
        db.insertLater(
            "INSERT INTO UAddMeony (theDate, myDate, CID, AMoney, ZMoney, ZType, UName, Remark, theCount, MDName, "
            "theNum, theDel, ACName) SELECT ?, ?, ?, ?, ?, ?, ?, ?, "
            "(SELECT COUNT(*) FROM UAddMeony WHERE CID = ? AND theDel = '否'), ?, ?, '否', ''",
            {actor.workDate, e.date.isEmpty() ? actor.workDate : e.date, e.cid, c.amount.toVariant(),
             c.bonus.toVariant(), e.method, e.handler, e.remark, e.cid, actor.storeName, number},
            [&id](qint64 key) { id = key; });
        // The bonus is the shop's gift: no money comes in for it.
        funds::postLater(db, actor,
                         {funds::PostingKind::StoredValueTopUp, c.amount, e.method, number, e.handler,
                          funds::summary(funds::PostingKind::StoredValueTopUp, card.toString())});
        return {0, number, {}};
    });
    if (!saved.problem) {
        saved.id = id;  // known once the insert's answer is in, before the commit
        saved.number = drawn;
    }
    return saved;
}

Problem voidTopUp(Db& db, qint64 topUpId) {
    struct AlreadyVoided {};
    try {
        inTransaction(db, [&] {
            // Marking the row first makes a second void of the same top-up (another workstation's)
            // find nothing to do.
            db.write("UPDATE UAddMeony SET theDel = '是' WHERE ID = ? AND theDel = '否'", {topUpId}, [](int changed) {
                if (changed == 0) throw AlreadyVoided{};
            });
            const QVariantList r = db.firstRow("SELECT CID, AMoney, ZMoney, theNum FROM UAddMeony WHERE ID = ?", {topUpId});
            const qint64 cid = r.value(0).toLongLong();
            const Money total = Money::fromVariant(r.value(1)) + Money::fromVariant(r.value(2));
            const QString number = r.value(3).toString();
            // Rows from before top-ups were numbered have no number: removing "every row without a
            // number" would take other top-ups' rows with it.
            if (!number.isEmpty()) funds::accountDelLater(db, funds::PostingKind::StoredValueTopUp, number);
            moveStoredValue(db, cid, -total);
        });
    } catch (const AlreadyVoided&) {
        return {"该储值记录已注销！", {}};
    }
    return {};
}

namespace {
const QString PayByCard = QStringLiteral("UPDATE BCustom SET AMoney = AMoney - ? WHERE CID = ? AND AMoney >= ?");
}

bool payByCard(Db& db, qint64 cid, Money amount) {
    return db.run(PayByCard, {amount.toVariant(), cid, amount.toVariant()}) == 1;
}

void payByCardLater(Db& db, qint64 cid, Money amount, const std::function<void()>& refused) {
    db.write(PayByCard, {amount.toVariant(), cid, amount.toVariant()}, [refused](int changed) {
        if (changed != 1) refused();
    });
}

void refundCardPayment(Db& db, qint64 cid, Money amount) { moveStoredValue(db, cid, amount); }

QList<BalanceMismatch> checkBalances(Db& db) {
    // One pass over each source, summed per person, then compared with the stored balance.
    // Card receipts count through their order (UO_SK carries no member): a receipt taken under a
    // temporary number whose order was never saved cannot be attributed to anyone, and a member
    // with such a receipt shows as a mismatch until order posting settles those receipts.
    // Collections of an owed amount by card (UO_YS) are not counted on their own: each also
    // writes its receipt row in UO_SK, which is counted.
    QSqlQuery q = db.exec(
        "SELECT c.CID, c.CNum, c.CName, c.AMoney, COALESCE(m.total, 0) FROM BCustom c LEFT JOIN ("
        " SELECT CID, SUM(delta) AS total FROM ("
        "  SELECT CID, AMoney + ZMoney AS delta FROM UAddMeony WHERE theDel = '否'"
        "  UNION ALL SELECT o.CID, -k.theMoney FROM UO_SK k JOIN UOrder o ON o.theNum = k.theNum"
        "   WHERE k.theType = ? AND o.theDel = '否'"
        "  UNION ALL SELECT JSRID, theMoney FROM BCustom_JSR WHERE theDel = '否'"
        " ) moves GROUP BY CID"
        ") m ON m.CID = c.CID "
        "WHERE c.AMoney <> COALESCE(m.total, 0) ORDER BY c.CID",
        {CardMethod});
    QList<BalanceMismatch> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                    Money::fromVariant(q.value(3)), MoneySum::fromVariant(q.value(4))});
    return out;
}

}  // namespace fv::members
