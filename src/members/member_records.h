// Member records: the member rows of the person table BCustom (theType '会员'), their card
// numbers, birthdays, the form checks and duplicate rules of the member screens, and the reads
// every screen that picks a member shows. Everything runs on the caller's connection; writes
// that belong together run in one transaction (see the functions).
#pragma once

#include <QString>
#include <optional>

#include "data/actor.h"
#include "data/db.h"
#include "data/money.h"
#include "data/problem.h"
#include "data/stale_edit.h"
#include "members/points.h"

namespace fv::members {

inline const QString MemberKind = QStringLiteral("会员");
inline const QString NeverUsed = QStringLiteral("1900-12-31");

// What the member forms edit, as typed (birthdays not yet normalised).
struct MemberFields {
    QString CNum, CName, CSex, CBir, NLBir, CPhone, CAddress, CUnit, CLove;
    QString theQQ, theMSN, theMail, Remark, CType;
    QString theZK;      // discount percentage, digits
    QString theJFType;  // points ratio, decimal
    EditBase read;      // what the edit read (readMember): its save refuses a member changed since
};

inline const QString MemberChangedMeanwhile = QStringLiteral("该会员已被其他操作修改，请重新打开后再修改。");

// The fields as the member forms show them, for telling the user what another action changed.
ShownFacts memberFacts(const MemberFields& f);

// The next proposed card number: "HY" + yymm of the work date + the count of members created
// in the work date's year (voided ones included) + 1, zero-padded to five digits.
QString NewNum_C(Db& db, const QString& workDate);

// A solar month-day as "mm-dd" ("6-5" → "06-05", "2-29" → "02-29"); '' for ''. No value for
// text that is not a month and day of a leap year.
std::optional<QString> MyRetBir(const QString& text);
// A lunar month-day as "mm-dd": "2-29"/"2-30" → "02-29"/"02-30", a day 31 → ''; otherwise as
// MyRetBir.
std::optional<QString> MyRetNLBir(const QString& text);

// The messages of a duplicate on save; the dialogs word them differently.
struct DuplicateTexts {
    QString card = QStringLiteral("会员卡号 添加重复！");
    QString person = QStringLiteral("会员信息 添加重复！");
};
inline const DuplicateTexts NewMemberDialogTexts{QStringLiteral("卡号 添加重复！"), QStringLiteral("会员 添加重复！")};

// The member's fields as stored (for the edit forms), with their version and facts in `read`; no
// value when there is no such member.
std::optional<MemberFields> readMember(Db& db, qint64 cid);

// The form checks in their order (empty card, name, sex, phone, discount, points ratio), then
// the numbers and the birthdays. No database access.
Problem checkMember(const MemberFields& f);
// The birthdays as typed: each empty or a month and day MyRetBir / MyRetNLBir read.
Problem checkBirthdays(const QString& solar, const QString& lunar);
// For a new member (exceptCid 0): a live member with the card number, or with the same name and
// phone. For an edit of member `exceptCid`: another live member with the card number, checked
// only when the edit changed the card (card lookups need one member per card).
Problem findDuplicate(Db& db, const MemberFields& f, qint64 exceptCid, const DuplicateTexts& texts = {});

// Two workstations adding the same card number (or the same orderer or recipient) at once must
// not both pass the duplicate check: every transaction that checks for a duplicate person and
// then adds one calls this first. On
// PostgreSQL it takes a lock held until the transaction ends; SQLite has one writer anyway.
void lockMemberSaves(Db& db);

// Inserts a live member with the fixed values of a new one (zero totals, UseDate 1900-12-31,
// the default card password, theDate and MDName from the actor), thePY from the name and the
// birthdays normalised; `points` are its opening points, journalled with `pointsKind`. Returns
// the new CID. The caller has checked the fields.
qint64 insertMember(Db& db, const MemberFields& f, const Actor& actor, Points points = {},
                    const QString& pointsKind = JournalImport);
// Writes the edited fields of a member (thePY recomputed, birthdays normalised) over the member
// as f.read read it; a member changed since keeps what it has and the refusal says what changed.
Problem updateMember(Db& db, qint64 cid, const MemberFields& f);

struct SaveOutcome {
    qint64 cid = 0;
    Problem problem;
    bool changedMeanwhile = false;  // refused because another action changed the member since it was read
};
inline const QString NoMemberType = QStringLiteral("请选择 会员类别！");

// The whole save of a member form in one transaction: checks, then for a new member (cid 0) its
// type (NoMemberType when none is chosen), duplicates, insert or update (updateMember). An edit
// keeps a member without a type as it is.
SaveOutcome saveMember(Db& db, qint64 cid, const MemberFields& f, const Actor& actor,
                       const DuplicateTexts& texts = {});

// Why the member cannot be voided ("删除"): a stored-value balance that is not zero.
Problem voidRefusal(Db& db, qint64 cid);
// Voids a member, in one transaction that checks the refusal again.
Problem voidMember(Db& db, qint64 cid);

// The member's stored-value balance as text ("账户余额"); '' when there is no such member.
QString myRetC_AMoney(Db& db, qint64 cid);
// The member's receivable: the sum of MYe over the member's live orders.
Money myRetC_YS(Db& db, qint64 cid);
// "该会员累计消费 3 次 消费 120 元 积分 120 享受折扣 95 最近消费日期 … 账户余额 … 元 应收金额 … 元";
// the delivery dialog names the last consumption date before the discount.
enum class SummaryDate { AfterDiscount, BeforeDiscount };
QString summaryLine(Db& db, qint64 cid, SummaryDate date = SummaryDate::AfterDiscount);

// Discount and points ratio of a member type, for filling the form when the type is chosen;
// no value for an unknown type.
struct TypeTerms {
    QString theZK, theJF;
};
std::optional<TypeTerms> typeTerms(Db& db, const QString& typeName);

}  // namespace fv::members
