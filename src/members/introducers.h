// Introducer records (BCustom_JSR): the member who introduced a member, recorded once per member,
// and the reward booked on the introducer's card as stored value and points (no money-ledger
// row). Withdrawing the record takes exactly that reward back.
//
// A member has at most one live record: recording checks it under a lock of the member's row, so
// two workstations cannot record two introducers (and two rewards) at once. Withdrawing is a
// guarded update that must void exactly one live row before the reward is taken back, so a record
// is never taken back twice. The points go through the points journal (BC_JF); the stored value
// is explained by the live records themselves (see checkBalances).
#pragma once

#include <QString>
#include <optional>

#include "data/actor.h"
#include "data/db.h"
#include "data/money.h"
#include "data/problem.h"
#include "members/points.h"

namespace fv::members {

// What the points journal records for a reward and for its withdrawal.
inline const QString JournalIntroducerReward = QStringLiteral("介绍人赠送");
inline const QString JournalIntroducerWithdrawn = QStringLiteral("删除介绍人");

inline const QString IntroducerNotFound = QStringLiteral("会员不存在，请重新录入介绍人卡号！");
inline const QString AlreadyIntroduced = QStringLiteral("该会员已有介绍人，不能重复录入！");
inline const QString IntroducerAlreadyWithdrawn = QStringLiteral("该介绍人记录已删除！");

// 赠送金额: yuan and fen, not negative.
inline constexpr AmountFormat RewardFormat{.decimals = 2, .negative = false};

// A person as the introducer screen shows it.
struct IntroducerPerson {
    qint64 cid = 0;
    QString card, name, sex, phone;
};

// The live member (theType '会员') whose card number holds the text, when exactly one does.
std::optional<IntroducerPerson> findIntroducer(Db& db, const QString& cardText);

// A live introducer record with the reward it credited.
struct IntroducerRecord {
    qint64 id = 0;
    IntroducerPerson introducer;  // as the record copied it
    Money money;
    Points points;
    QString handler, approver, remark;
};
// The member's live record (the newest, should older data hold more than one).
std::optional<IntroducerRecord> liveIntroducerRecord(Db& db, qint64 cid);

// A reward as typed on the screen.
struct RewardEntry {
    qint64 cid = 0;           // the member introduced
    qint64 introducerId = 0;  // 0 when no introducer was found
    QString money;            // 赠送金额
    QString points;           // 赠送积分
    QString handler;          // 经手人
    QString approver;         // 审核人
    QString remark;
};

struct RewardCheck {
    Problem problem;  // the first refusal, with the field (column) to focus
    Money money;
    Points points;
};
// The save's checks in their order: introducer, not the member, amount, points (each zero, "0."
// or ".0" included, reads as empty), handler, approver. No database access.
RewardCheck checkReward(const RewardEntry& e);

struct RewardSaved {
    qint64 id = 0;  // the new BCustom_JSR row
    Problem problem;
};
// Checks and records the introducer in one transaction: refuses a member who has a live record
// already (AlreadyIntroduced), inserts the record with copies of both persons' data and credits
// the introducer's stored value and points (journalled).
RewardSaved recordIntroducer(Db& db, const RewardEntry& e, const Actor& actor);

// The question to ask before withdrawing a record whose reward would leave the introducer's
// stored value or points below zero; empty when both stay at zero or more (or the record is not
// live).
QString withdrawQuestion(Db& db, qint64 recordId);

// Withdraws the record in one transaction: voids the live row, then takes its reward back from
// the introducer's stored value and points (journalled). A record no longer live is refused
// (IntroducerAlreadyWithdrawn) and nothing is taken back.
Problem withdrawIntroducer(Db& db, qint64 recordId, const Actor& actor);

}  // namespace fv::members
