// Points exchanges (UExchange): a member redeems points for goods or a service, and the exchange
// can be voided, which gives the points back. Both write the points journal (BC_JF) in the same
// transaction, so that every member's points stay explained by orders plus journal.
//
// The exchange subtracts its points from what is stored, and only where the member still has
// them, in the one statement ("theJF = theJF - ? ... AND theJF >= ?", both rounded to four
// decimals): two tills exchanging a member's last points at once cannot both succeed. A void is a
// guarded update of the live row, so that a second void, from any workstation, gives nothing back.
#pragma once

#include <QString>

#include "data/actor.h"
#include "data/db.h"
#include "data/problem.h"
#include "members/points.h"

namespace fv::members {

// What the points journal records for an exchange and for its void.
inline const QString JournalExchange = QStringLiteral("积分兑换");
inline const QString JournalExchangeVoided = QStringLiteral("注销兑换");

inline const QString ExchangeAlreadyVoided = QStringLiteral("该兑换记录已注销！");

// An exchange as typed on the entry screen.
struct ExchangeEntry {
    qint64 cid = 0;   // the picked member; 0 when none
    QString points;   // 兑换积分
    QString content;  // 兑换内容
    QString remark;
    QString date;     // 兑换日期 (myDate), "yyyy-MM-dd"; empty: the work date
    QString handler;  // 经手人
};

struct ExchangeCheck {
    Problem problem;  // the first refusal, with the field (column) to focus
    Points points;
};
// The checks before the balance, in their order: member, points (empty or not a number: "兑换积分
// 不能为空！"; any spelling of zero, "." included: "兑换积分 不能为零！"), content, handler. No
// database access.
ExchangeCheck checkExchange(const ExchangeEntry& e);

struct ExchangeSaved {
    qint64 id = 0;  // the new UExchange row, the key its insert returned
    Problem problem;
};
// Checks and saves the exchange in one transaction: lowers the member's points where they cover
// it (else "兑换积分 不足，不能兑换！" and nothing is written), inserts the row and journals the
// points taken.
ExchangeSaved exchangePoints(Db& db, const ExchangeEntry& e, const Actor& actor);

// Voids an exchange in one transaction: marks the live row voided, gives its points back and
// journals them. An exchange already voided (or unknown) is refused with ExchangeAlreadyVoided.
Problem voidExchange(Db& db, qint64 exchangeId, const Actor& actor);

}  // namespace fv::members
