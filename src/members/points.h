// Points: a member's points balance and what an order earns. Points are fractional by design
// and stay in REAL columns, but every value this program writes is computed in exact decimal
// arithmetic and rounded to four decimals, so that sums of points never drift.
//
// Every change of a member's points that no order explains (the import's opening points,
// "增加积分", exchanges, introducer rewards) is written to the points journal BC_JF in the
// same transaction, so that each member's balance can be explained by orders plus journal.
#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

#include "data/actor.h"
#include "data/db.h"
#include "data/money.h"
#include "data/sql_fragment.h"

namespace fv::members {

class Points {
public:
    static constexpr int64_t Scale = 10000;
    constexpr Points() = default;
    static constexpr Points fromRaw(int64_t tenThousandths) { return Points(tenThousandths); }
    static constexpr Points whole(int64_t n) { return Points(n * Scale); }
    // A stored REAL (or numeric text) rounded half-up to four decimals; null is zero.
    static Points fromVariant(const QVariant& v);
    // Typed decimal text: optional sign, digits, optional "." and decimals (rounded half-up to
    // four). Blanks around it are ignored. Nothing else gives no value.
    static std::optional<Points> parse(QStringView text);
    // The value written to a REAL column.
    double toDouble() const { return double(raw_) / Scale; }
    QVariant toVariant() const { return toDouble(); }
    constexpr int64_t raw() const { return raw_; }
    bool isZero() const { return raw_ == 0; }
    // As few decimals as needed ("180", "12.5", "-30").
    QString toString() const;
    Points operator-() const { return Points(-raw_); }
    Points operator+(Points o) const { return Points(raw_ + o.raw_); }
    Points operator-(Points o) const { return Points(raw_ - o.raw_); }
    auto operator<=>(const Points&) const = default;

private:
    constexpr explicit Points(int64_t raw) : raw_(raw) {}
    int64_t raw_ = 0;
};

// Points stay below this either side of zero: a typed value, and a balance a move would reach.
inline constexpr int64_t PointsLimit = 1'000'000'000;
inline constexpr Points PointsBound = Points::whole(PointsLimit);

// Reads points typed in the field named `caption`: a decimal number below PointsLimit either side
// of zero (see Typed in data/money.h: an empty text gives neither value nor refusal).
Typed<Points> readPointsField(QStringView text, const QString& caption);

// The refusal of a move that would take a member's points past PointsLimit.
inline const QString PointsOutOfRange = QStringLiteral("积分 超出范围");

// Points an order of `total` earns: total ÷ ratio × multiplier, rounded half-up to four decimals.
// `ratio` is the member's points ratio (yuan per point), `multiplier` the shop's points
// multiplier. A ratio of zero or below earns nothing.
Points pointsFor(Money total, Points ratio, Points multiplier);

// SQL that adds a bound value to a points column and keeps four decimals, on this engine:
// "theJF = <this>" with the value bound at its "?".
QString addPointsExpr(const Db& db, const QString& column);

// The condition, for an UPDATE's WHERE, that the points column covers `points`: " AND <column>
// >= ?" with both sides rounded to four decimals, so that an accumulated 119.99999999 covers 120.
SqlFragment pointsCover(const Db& db, const QString& column, Points points);

// What a journal row records.
inline const QString JournalImport = QStringLiteral("导入");
inline const QString JournalManual = QStringLiteral("增加积分");

// The condition, for an UPDATE of BCustom, that the points column stays below PointsLimit after
// adding `delta` (see data/bounded_update.h).
SqlFragment pointsStayWithin(const QString& column, Points delta);

// Adds `delta` to the member's points and writes the journal row, in the caller's transaction.
// Points that would reach PointsLimit fail the transaction (DbError PointsOutOfRange).
// `document` is the number of the document that caused it ('' when none).
void addPoints(Db& db, qint64 cid, Points delta, const QString& kind, const Actor& actor,
               const QString& document = {});
// Writes only the journal row (the points were written with the member's own insert).
void journalPoints(Db& db, qint64 cid, Points delta, const QString& kind, const Actor& actor,
                   const QString& document = {});

}  // namespace fv::members
