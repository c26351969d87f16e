/*
 * Checks and saves a points exchange, and voids one. checkExchange validates the typed entry
 * without touching the database. exchangePoints then lowers the member's theJF with a cover guard,
 * inserts the UExchange row and journals the negative points, all in one transaction. voidExchange
 * first flips the row's theDel with a guarded update. Only if that changes one row does it add the
 * stored EMoney back through addPoints, which also journals it.
 */
#include "members/points_exchange.h"

#include "data/transaction.h"

namespace fv::members {

namespace {

const QString NoMember = QStringLiteral("会员 不能为空！请选择会员！");

// The typed points: anything but digits with at most one "." reads as empty; "." alone is zero.
Typed<Points> typedPoints(const QString& typed) {
    // Any character other than a digit or "." makes the entry read as empty, so "-5" is refused as
    // empty rather than as negative.
    const QString text = typed.trimmed();
    for (const QChar c : text)
        if (!c.isDigit() && c != u'.') return {};
    // "." alone is taken as zero so that it is refused as zero, not as empty.
    if (text == ".") return {Points(), {}};
    if (!Points::parse(text)) return {};
    // Texts that parse still pass through readPointsField, which enforces the points bound.
    return readPointsField(text, "兑换积分");
}

}  // namespace

ExchangeCheck checkExchange(const ExchangeEntry& e) {
    ExchangeCheck c;
    // This lambda is called at once. c.points is set only when every check has passed.
    c.problem = [&]() -> Problem {
        if (e.cid == 0) return {NoMember, "CID"};
        const Typed<Points> points = typedPoints(e.points);
        if (points.isEmpty()) return {"兑换积分 不能为空！", "EMoney"};
        if (!points.value) return {points.problem, "EMoney"};
        if (points.value->isZero()) return {"兑换积分 不能为零！", "EMoney"};
        if (e.content.trimmed().isEmpty()) return {"兑换内容 不能为空！", "EMemo"};
        if (e.handler.trimmed().isEmpty()) return {"请选择 经手人！", "UName"};
        c.points = *points.value;
        return {};
    }();
    return c;
}

ExchangeSaved exchangePoints(Db& db, const ExchangeEntry& e, const Actor& actor) {
    const ExchangeCheck c = checkExchange(e);
    if (c.problem) return {0, c.problem};
    return inTransaction(db, [&]() -> ExchangeSaved {
        SqlFragment take{"UPDATE BCustom SET theJF = " + addPointsExpr(db, "theJF") + " WHERE CID = ?",
                         {(-c.points).toVariant(), e.cid}};
        // The cover condition makes the update change no row when the balance, rounded to four
        // decimals, is below the points taken.
        take += pointsCover(db, "theJF", c.points);
        if (db.run(take.sql, take.values) != 1) {
            // A member row that cannot be found is reported as a missing member. Otherwise the
            // balance was short.
            if (!db.scalar("SELECT 1 FROM BCustom WHERE CID = ?", {e.cid}).isValid()) return {0, {NoMember, "CID"}};
            return {0, {"兑换积分 不足，不能兑换！", "EMoney"}};
        }
        const qint64 id = db.insert(
            "INSERT INTO UExchange (theDate, myDate, CID, EMoney, EMemo, Remark, UName, MDName, theDel) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '否')",
            {actor.workDate, e.date.isEmpty() ? actor.workDate : e.date, e.cid, c.points.toVariant(), e.content,
             e.remark, e.handler, actor.storeName});
        // The document recorded in the journal is the new exchange id as text.
        journalPoints(db, e.cid, -c.points, JournalExchange, actor, QString::number(id));
        return {id, {}};
    });
}

Problem voidExchange(Db& db, qint64 exchangeId, const Actor& actor) {
    struct AlreadyVoided {};
    try {
        inTransaction(db, [&] {
            // Marking the row first makes a second void of the same exchange (another
            // workstation's) find nothing to do.
            db.write("UPDATE UExchange SET theDel = '是' WHERE ID = ? AND theDel = '否'", {exchangeId},
                     [](int changed) {
                         if (changed != 1) throw AlreadyVoided{};
                     });
            // EMoney was stored as a positive amount, so adding it back restores the points.
            // addPoints still applies the upper bound.
            const QVariantList r = db.firstRow("SELECT CID, EMoney FROM UExchange WHERE ID = ?", {exchangeId});
            addPoints(db, r.value(0).toLongLong(), Points::fromVariant(r.value(1)), JournalExchangeVoided, actor,
                      QString::number(exchangeId));
        });
    } catch (const AlreadyVoided&) {
        return {ExchangeAlreadyVoided, {}};
    }
    return {};
}

}  // namespace fv::members
