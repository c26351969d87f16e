/*
 * Records and withdraws introducer rewards against BCustom_JSR and the introducer's BCustom
 * balances. checkReward validates the typed entry without database access. recordIntroducer runs
 * it first, then inside one transaction locks the member, refuses a second live record, inserts
 * the record and credits stored value and points. withdrawQuestion warns about negative balances
 * beforehand. withdrawIntroducer voids the row with a guarded update before taking the same reward
 * back, so the reward moves only when that update changed one row.
 */
#include "members/introducers.h"

#include <QSqlQuery>

#include "data/transaction.h"
#include "members/member_lookup.h"
#include "members/stored_value.h"

namespace fv::members {

namespace {

// Yields a person with cid 0 when no row matches; recordIntroducer tests that to detect a missing
// introducer.
IntroducerPerson personOf(Db& db, qint64 cid) {
    const QVariantList r = db.firstRow("SELECT CNum, CName, CSex, CPhone FROM BCustom WHERE CID = ?", {cid});
    if (r.isEmpty()) return {};
    return {cid, r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()};
}

// A reward's part: zero in any spelling reads as empty, the empty message then names it.
template <class T>
Problem rewardPart(const Typed<T>& typed, const QString& caption, const char* field) {
    // The zero test comes before the parse problem, so a typed "0.00" yields "赠送金额 不能为空！" rather
    // than passing as a value.
    if (typed.isEmpty() || (typed.value && typed.value->isZero())) return {caption + " 不能为空！", field};
    if (!typed.value) return {typed.problem, field};
    return {};
}

Typed<Points> typedRewardPoints(const QString& text) {
    Typed<Points> points = readPointsField(text, "赠送积分");
    // A parsed negative such as "-5" becomes a failed Typed, so rewardPart reports this message
    // instead of accepting it.
    if (points.value && *points.value < Points()) return {std::nullopt, "赠送积分 不能为负数！请重新录入！"};
    return points;
}

}  // namespace

std::optional<IntroducerPerson> findIntroducer(Db& db, const QString& cardText) {
    const LookupResult found = lookupMembers(db, LookupBy::Card, cardText.trimmed());
    // No match and two or more matches both give no introducer.
    if (found.found != 1) return std::nullopt;
    return personOf(db, found.cid);
}

std::optional<IntroducerRecord> liveIntroducerRecord(Db& db, qint64 cid) {
    const QVariantList r = db.firstRow(
        "SELECT ID, JSRID, JSRNum, JSRName, JSRSex, JSRPhone, theMoney, theJF, UName, SHName, Remark "
        "FROM BCustom_JSR WHERE CID = ? AND theDel = '否' ORDER BY ID DESC LIMIT 1",
        {cid});
    if (r.isEmpty()) return std::nullopt;
    return IntroducerRecord{r.value(0).toLongLong(),
                            {r.value(1).toLongLong(), r.value(2).toString(), r.value(3).toString(),
                             r.value(4).toString(), r.value(5).toString()},
                            Money::fromVariant(r.value(6)),
                            Points::fromVariant(r.value(7)),
                            r.value(8).toString(),
                            r.value(9).toString(),
                            r.value(10).toString()};
}

RewardCheck checkReward(const RewardEntry& e) {
    RewardCheck c;
    // The lambda returns the first refusal; money and points are filled only when every check
    // passes, so a refused entry leaves them at their defaults.
    c.problem = [&]() -> Problem {
        if (e.introducerId == 0) return {"介绍人 不能为空，请录入介绍人卡号按回车！", "JSRID"};
        if (e.introducerId == e.cid) return {"介绍人 和 会员 不能为同一人！", "JSRID"};
        const Typed<Money> money = readAmountField(e.money, "赠送金额", RewardFormat);
        if (const Problem p = rewardPart(money, "赠送金额", "theMoney")) return p;
        const Typed<Points> points = typedRewardPoints(e.points);
        if (const Problem p = rewardPart(points, "赠送积分", "theJF")) return p;
        if (e.handler.trimmed().isEmpty()) return {"请选择 经手人！", "UName"};
        if (e.approver.trimmed().isEmpty()) return {"请选择 审核人！", "SHName"};
        c.money = *money.value;
        c.points = *points.value;
        return {};
    }();
    return c;
}

RewardSaved recordIntroducer(Db& db, const RewardEntry& e, const Actor& actor) {
    const RewardCheck c = checkReward(e);
    // A refused entry returns with id 0 before the transaction opens.
    if (c.problem) return {0, c.problem};
    return inTransaction(db, [&]() -> RewardSaved {
        // The member's row locked (SQLite's write transaction locks the whole file), so that a
        // second workstation recording the same member waits here and then finds this record.
        const QVariantList member = db.firstRow(
            "SELECT CNum, CName, CSex, CPhone FROM BCustom WHERE CID = ?" + db.forUpdate(), {e.cid});
        if (member.isEmpty()) return {0, {"会员 不能为空！请选择会员！", "CID"}};
        // Checked under the lock, so a record made by another workstation meanwhile is seen here.
        if (db.scalar("SELECT 1 FROM BCustom_JSR WHERE CID = ? AND theDel = '否'", {e.cid}).isValid())
            return {0, {AlreadyIntroduced, "JSRID"}};
        const IntroducerPerson introducer = personOf(db, e.introducerId);
        // The introducer is reread here rather than taken from the entry, so one whose row is gone
        // since the lookup is refused.
        if (introducer.cid == 0) return {0, {IntroducerNotFound, "JSRID"}};
        const qint64 id = db.insert(
            "INSERT INTO BCustom_JSR (CID, JSRID, theMoney, theJF, UName, SHName, Remark, CNum, CName, JSRNum, "
            "JSRName, CSex, CPhone, JSRSex, JSRPhone, theDate, theDel) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '否')",
            {e.cid, introducer.cid, c.money.toVariant(), c.points.toVariant(), e.handler, e.approver, e.remark,
             member.value(0), member.value(1), introducer.card, introducer.name, member.value(2), member.value(3),
             introducer.sex, introducer.phone, actor.workDate});
        moveStoredValue(db, introducer.cid, c.money);
        // The new record id becomes the journal reference, matching the one withdrawIntroducer
        // writes on withdrawal.
        addPoints(db, introducer.cid, c.points, JournalIntroducerReward, actor, QString::number(id));
        return {id, {}};
    });
}

QString withdrawQuestion(Db& db, qint64 recordId) {
    const QVariantList r = db.firstRow(
        "SELECT c.AMoney, c.theJF, j.theMoney, j.theJF FROM BCustom_JSR j JOIN BCustom c ON c.CID = j.JSRID "
        "WHERE j.ID = ? AND j.theDel = '否'",
        {recordId});
    if (r.isEmpty()) return {};
    // Balance after withdrawal: AMoney 30 with a reward of 50 gives −20, which adds the
    // stored-value line to the question.
    const Money money = Money::fromVariant(r.value(0)) - Money::fromVariant(r.value(2));
    const Points points = Points::fromVariant(r.value(1)) - Points::fromVariant(r.value(3));
    QStringList after;
    if (money < Money()) after << "账户余额将为 " + money.toString2() + " 元";
    if (points < Points()) after << "积分将为 " + points.toString();
    // Balances that stay at zero or above ask nothing.
    if (after.isEmpty()) return {};
    return "删除后介绍人" + after.join("，") + "，确定要删除吗？";
}

Problem withdrawIntroducer(Db& db, qint64 recordId, const Actor& actor) {
    struct NotLive {};
    try {
        inTransaction(db, [&] {
            // Voiding the row first makes a second withdrawal (another workstation's) find
            // nothing to take back.
            db.write("UPDATE BCustom_JSR SET theDel = '是' WHERE ID = ? AND theDel = '否'", {recordId},
                     [](int changed) {
                         // A count other than one means the record was already void or absent; the
                         // throw leaves the lambda before any reward moves and becomes
                         // IntroducerAlreadyWithdrawn below.
                         if (changed != 1) throw NotLive{};
                     });
            // Read after voiding, so the reward taken back is the one the record holds.
            const QVariantList r = db.firstRow("SELECT JSRID, theMoney, theJF FROM BCustom_JSR WHERE ID = ?", {recordId});
            const qint64 introducer = r.value(0).toLongLong();
            moveStoredValue(db, introducer, -Money::fromVariant(r.value(1)));
            addPoints(db, introducer, -Points::fromVariant(r.value(2)), JournalIntroducerWithdrawn, actor,
                      QString::number(recordId));
        });
    } catch (const NotLive&) {
        return {IntroducerAlreadyWithdrawn, {}};
    }
    return {};
}

}  // namespace fv::members
