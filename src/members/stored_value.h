// Stored value on a member's card: top-ups (UAddMeony) with their money-ledger rows, their void,
// card payments of orders and their reversal, and a check of every balance against its records.
//
// The balance is AMoney on the member row. Every operation changes it relative to what is stored
// ("AMoney = AMoney + ?"), never to a balance read earlier, so that two workstations working on
// one card keep both changes; a payment lowers it only where the balance covers it, in the same
// statement, so that two payments at once cannot overdraw the card. A move that would take the
// balance past the amount bound is refused the same way and fails the action (BalanceOutOfRange).
#pragma once

#include <functional>

#include <QList>
#include <QString>

#include "data/actor.h"
#include "data/db.h"
#include "data/money.h"
#include "members/member_records.h"

namespace fv::members {

// The means of payment of a receipt paid from stored value.
inline const QString CardMethod = QStringLiteral("会员卡");
inline const QString InsufficientBalance = QStringLiteral("会员 账户余额 不足，请选择其他收款方式！");
// A move that would take the balance past the amount bound (MaxAmount either side of zero).
inline const QString BalanceOutOfRange = QStringLiteral("会员卡余额 超出范围");

// 储值金额 and 赠送金额: yuan and fen, of either sign (a negative top-up corrects an earlier one).
inline constexpr AmountFormat TopUpFormat{.decimals = 2, .negative = true};

// A top-up as typed on the entry screen.
struct TopUpEntry {
    qint64 cid = 0;   // the picked member; 0 when none
    QString date;     // 储值日期 (myDate), "yyyy-MM-dd"; empty: the work date
    QString amount;   // 储值金额; may be negative
    QString bonus;    // 赠送金额
    QString method;   // 收款方式
    QString handler;  // 经手人
    QString remark;
};

struct TopUpCheck {
    Problem problem;  // the first refusal, with the field to focus
    Money amount, bonus;
};
// The save checks in their order: member, payment method, amount, bonus (each a number with at
// most two decimals within the amount bound), amount + bonus not zero and within the bound,
// handler. "0." and ".0" read as 0. No database access.
TopUpCheck checkTopUp(const TopUpEntry& e);

// The question to ask before saving a top-up whose change (amount + bonus) would leave the
// member's balance below zero; empty when it lowers nothing or leaves zero or more.
QString topUpQuestion(Db& db, qint64 cid, Money change);
// The same question before voiding a top-up ("注销后该会员账户余额将为 -100.00 元，确定要注销吗？").
QString voidQuestion(Db& db, qint64 topUpId);

struct TopUpSaved {
    qint64 id = 0;   // the new UAddMeony row
    QString number;  // its document number
    Problem problem;
};
// Checks and saves a top-up in one transaction: adds amount + bonus to the stored balance (a
// balance that would pass the amount bound fails the save with DbError BalanceOutOfRange),
// inserts the row (numbered from the shared numbering, counting the member's live top-ups before
// it) and posts the amount, not the bonus, to the money ledger under the payment method.
TopUpSaved topUp(Db& db, const TopUpEntry& e, const Actor& actor);

// Voids a top-up in one transaction: removes its money-ledger rows, lowers the balance by
// amount + bonus and marks the row voided. A top-up already voided (or unknown) is refused.
Problem voidTopUp(Db& db, qint64 topUpId);

// A card payment of `amount` (positive), in the caller's transaction: lowers the balance only
// where it covers the amount. False, with nothing changed, when it does not (the caller shows
// InsufficientBalance).
bool payByCard(Db& db, qint64 cid, Money amount);
// The same payment within a save that needs no answer at once: it goes with the transaction's next
// round trip, and `refused` is called (and may throw) when the balance did not cover it.
void payByCardLater(Db& db, qint64 cid, Money amount, const std::function<void()>& refused);
// Gives a card payment back (its receipt deleted or its order voided), in the caller's transaction.
void refundCardPayment(Db& db, qint64 cid, Money amount);
// Moves the balance by `change` (an introducer's reward and its withdrawal), in the caller's
// transaction; a balance that would pass the amount bound fails it (BalanceOutOfRange).
void moveStoredValue(Db& db, qint64 cid, Money change);

// A person whose stored balance differs from what the records give.
struct BalanceMismatch {
    qint64 cid = 0;
    QString cardNumber;
    QString name;
    Money stored;
    MoneySum recomputed;  // a sum, exact whatever its size
};
// Recomputes every balance from the live top-ups (amount + bonus), minus the card receipts of
// live orders, plus the introducer credits of live introducer records, and lists the persons
// whose stored AMoney differs, by CID.
QList<BalanceMismatch> checkBalances(Db& db);

}  // namespace fv::members
