/*
 * Saves and voids partner receipts and payments, with every difference between the two carried by
 * a PartnerMoneyKind record. On the entry path, checkPartnerMoney validates the typed entry and
 * overBalanceQuestion compares the amount with the unit's balance as read now. savePartnerMoney
 * then, in one transaction, draws the number at commit, posts the ledger row, inserts the document
 * and lowers the balance. voidPartnerMoney first flips theDel from Live to Voided, then removes
 * the ledger rows and raises the balance back. Its refusals travel as a thrown Refused so that the
 * transaction rolls back, and come out as a Problem.
 */
#include "funds/partner_money.h"

#include <QDate>

#include "data/numbering.h"
#include "data/text/gbk.h"
#include "data/transaction.h"
#include "funds/money_ledger.h"

namespace fv::funds {

namespace {

// The theDel values; the void's conditional update only matches a row still holding Live.
const QString Live = QStringLiteral("否");
const QString Voided = QStringLiteral("是");
// Measured with gbkLength, where a Chinese character takes two bytes, hence the message's
// RemarkBytes / 2 characters.
constexpr int RemarkBytes = 50;  // UA_In.Remark, UA_Out.Remark

// A refusal found inside the void's transaction: thrown to roll it back, returned to the caller.
struct Refused {
    Problem problem;
};

// The amount typed, read for the field named `caption`: an amount above zero within the amount
// bound. "0", "0." and ".0" (any zero) give no value and no refusal, as an empty box does.
Typed<Money> typedAmount(const QString& typed, const QString& caption = {}) {
    Typed<Money> amount = readAmountField(typed, caption, {.decimals = 4, .negative = false});
    // A parsed zero such as "0.00" is dropped to an empty result, so checkPartnerMoney reports it
    // as an empty box rather than as a bad amount.
    if (amount.value && amount.value->isZero()) return {};
    return amount;
}

// The amount is negated: a receipt of 100 adds -100 to theYS. The void passes -amount, which turns
// into +100 and restores the balance.
void lowerBalance(Db& db, PartnerSide side, qint64 partner, Money amount) {
    if (side == PartnerSide::Receivable)
        moveReceivable(db, partner, -amount);
    else
        movePayable(db, partner, -amount);
}

}  // namespace

const PartnerMoneyKind& receiptKind() {
    // Built once on first call, so the returned reference stays valid. Values follow
    // PartnerMoneyKind's field order, from table through printSwitch.
    static const PartnerMoneyKind kind{"UA_In",   PostingKind::PartnerReceipt, PartnerSide::Receivable,
                                       "收款",    "客户名称",                  "客户名称",
                                       "收款金额", "收款方式",                 "收款日期",
                                       "应收金额", "SKD"};
    return kind;
}

const PartnerMoneyKind& paymentKind() {
    static const PartnerMoneyKind kind{"UA_Out",  PostingKind::PartnerPayment, PartnerSide::Payable,
                                       "付款",    "供货商",                    "供  货  商",
                                       "付款金额", "付款方式",                 "付款日期",
                                       "应付金额", "FKD"};
    return kind;
}

Problem checkPartnerMoney(const PartnerMoneyKind& kind, const PartnerMoneyEntry& entry) {
    // The checks stop at the first failure, returning the message and the column to focus. The
    // remark is trimmed before measuring, so surrounding spaces do not count.
    if (entry.partner <= 0) return {kind.partnerCaption + " 不能为空！请重新选择", "CID"};
    const Typed<Money> amount = typedAmount(entry.amount, kind.amountCaption);
    if (amount.isEmpty()) return {kind.amountCaption + " 不能为空，请重新录入！", "theMoney"};
    if (!amount.value) return {amount.problem, "theMoney"};
    if (entry.method.trimmed().isEmpty()) return {"请选择 " + kind.methodCaption + "！", "ACName"};
    if (entry.handler.trimmed().isEmpty()) return {"请选择 经手人！", "theJSR"};
    if (entry.remark.trimmed().isEmpty()) return {"备注 不能为空，请重新录入！", "Remark"};
    if (text::gbkLength(entry.remark.trimmed()) > RemarkBytes)
        return {QStringLiteral("备注 最多 %1 个字节（%2 个汉字），请重新录入！").arg(RemarkBytes).arg(RemarkBytes / 2),
                "Remark"};
    return {};
}

// Unreadable or zero text yields Money(), so the result is meaningful only after checkPartnerMoney
// has passed.
Money partnerMoneyAmount(const PartnerMoneyEntry& entry) { return typedAmount(entry.amount).value.value_or(Money()); }

QString overBalanceQuestion(Db& db, const PartnerMoneyKind& kind, const PartnerMoneyEntry& entry) {
    const std::optional<Unit> unit = readUnit(db, entry.partner);
    if (!unit) return {};
    const Money balance = kind.side == PartnerSide::Receivable ? unit->theYS : unit->theYF;
    // An amount equal to the balance asks nothing: with a balance of 200, 200 passes and 250 asks.
    // A missing unit also asks nothing.
    if (partnerMoneyAmount(entry) <= balance) return {};
    return kind.amountCaption + "大于" + kind.balanceCaption + "，确定要继续吗？";
}

PartnerMoneySaved savePartnerMoney(Db& db, const PartnerMoneyKind& kind, const PartnerMoneyEntry& entry,
                                   const Actor& actor) {
    // Checked before any transaction opens, so a bad entry touches nothing.
    if (Problem p = checkPartnerMoney(kind, entry)) return {p, {}, 0};
    const Money amount = partnerMoneyAmount(entry);
    // Filled by the commit callback with the real number; it stays empty if the transaction fails.
    QString drawn;
    PartnerMoneySaved saved = inTransaction(db, [&] {
        // The number is drawn with the commit: the rows carry a placeholder until then.
        const QString stand = numbering::placeholder();
        // The work date, read as ISO, selects the number series. The UAList entry rewrites both
        // theNum and Remark on the placeholder ledger row, because the default summary ends with
        // the number.
        const QString number = numbering::myNewNumAtCommit(
            db, kind.table, QDate::fromString(actor.workDate, Qt::ISODate),
            {{kind.table, {"theNum"}},
             {"UAList", {"theNum"}, {"theT = ? AND theNum = ?", {documentKind(kind.posting), stand}}, {"Remark"}}},
            [&drawn](const QString& n) { drawn = n; }, stand);
        post(db, actor, {kind.posting, amount, entry.method, number, entry.handler});
        // theDate is the actor's work date, while myDate is the date chosen on screen. The remark
        // is stored trimmed, as it was checked.
        const qint64 id = db.insert(
            QString("INSERT INTO %1 (theDate, theNum, theMoney, ACName, UName, Remark, CID, MDName, theDel, myDate, "
                    "theJSR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(kind.table),
            {actor.workDate, number, amount.toVariant(), entry.method, actor.userName, entry.remark.trimmed(),
             entry.partner, actor.storeName, Live, entry.date, entry.handler});
        // Queued through moveBalance; a bound or missing-unit refusal throws DbError and rolls
        // back the whole save, ledger row included.
        lowerBalance(db, kind.side, entry.partner, amount);
        return PartnerMoneySaved{{}, number, id};
    });
    // Inside the lambda the number is the placeholder; only the commit callback knows the drawn
    // one.
    saved.number = drawn;
    return saved;
}

Problem voidPartnerMoney(Db& db, const PartnerMoneyKind& kind, qint64 id) {
    // Only Refused is caught here; a DbError from the balance move propagates to the caller after
    // the rollback.
    try {
        inTransaction(db, [&] {
            // Marked first: a second void, here or from another workstation, finds no live row.
            if (db.run(QString("UPDATE %1 SET theDel = ? WHERE ID = ? AND theDel = ?").arg(kind.table),
                       {Voided, id, Live}) != 1)
                throw Refused{{kind.alreadyVoidedMessage(), {}}};
            // The row is read back after marking, so the balance is restored by the stored amount
            // of the document and not by anything a screen shows.
            QSqlQuery q = db.exec(QString("SELECT theNum, CID, theMoney FROM %1 WHERE ID = ?").arg(kind.table), {id});
            if (!q.next()) throw Refused{{kind.alreadyVoidedMessage(), {}}};
            const QString number = q.value(0).toString();
            const qint64 partner = q.value(1).toLongLong();
            const Money amount = Money::fromVariant(q.value(2));
            // Releases the query's result before the next statements run on the same connection.
            q.finish();
            AccountDel(db, kind.posting, number);
            // lowerBalance negates again, so this adds the stored amount back to the balance.
            lowerBalance(db, kind.side, partner, -amount);
        });
    } catch (const Refused& r) {
        return r.problem;
    }
    // An empty Problem means the void went through.
    return {};
}

}  // namespace fv::funds
