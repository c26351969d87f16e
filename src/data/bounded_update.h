// Relative updates of running balances held to their bound by the statement itself: stored value,
// partners' receivables and payables, points, consumption totals and stock counts move by
// "x = x + ?", and the same statement's WHERE refuses a move that would take x past its bound.
// Two workstations moving one balance at once therefore cannot pass the bound together, and a
// refused move fails the whole transaction with a message naming the balance, so nothing of the
// action stays half-written.
#pragma once

#include <QString>
#include <QVariant>

#include "data/db.h"
#include "data/sql_fragment.h"

namespace fv {

// The condition, for an UPDATE's WHERE, that expr + delta stays within ±bound: " AND ABS(expr + ?)
// <= ?" (below the bound instead when `inclusive` is false).
SqlFragment staysWithin(const QString& expr, const QVariant& delta, const QVariant& bound, bool inclusive = true);

// Runs a guarded relative update and returns the rows it changed. When it changed none although
// `exists` (a SELECT) finds the row, the move would have passed the bound: throws DbError with
// `refusal` ("会员卡余额 超出范围"), and the caller's transaction is rolled back.
int runBounded(Db& db, const SqlFragment& update, const SqlFragment& exists, const QString& refusal);
// The same for a caller that needs no count: the update goes with the transaction's next round
// trip (Db::write), and the refusal comes when its answer is in.
void writeBounded(Db& db, const SqlFragment& update, const SqlFragment& exists, const QString& refusal);

}  // namespace fv
