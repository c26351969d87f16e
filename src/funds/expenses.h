// Expenses (UOut): money the shop spends (wages, rent, utilities, advertising …), one document
// each with a type and a detail under it, an amount, a handling fee and a payment method. The
// save posts the total (amount + fee) as money out to the ledger; the void keeps the row, marks
// it voided (theDel = '是') and removes its ledger rows, so that what was voided stays on record.
//
// Every reader of UOut counts live rows only: lists, totals and reports take their condition
// from liveExpenses().
#pragma once

#include <QString>

#include "data/actor.h"
#include "data/db.h"
#include "data/money.h"
#include "data/problem.h"
#include "data/sql_fragment.h"

namespace fv::funds {

// The condition on UOut rows that every list, total and report of expenses counts: the live
// rows (theDel = '否'), as a fragment with its bound value. `table` is the name or alias UOut
// goes by in the statement ("UOut", "o").
SqlFragment liveExpenses(const QString& table = QStringLiteral("UOut"));

// An expense as typed on the entry screen.
struct ExpenseEntry {
    QString type;     // OutType: a BOutType name
    QString detail;   // theMX: a BOutMX name of the type
    QString amount;   // 金额, as typed
    QString fee;      // 手续费, as typed
    QString method;   // ACName: payment method (AType)
    QString handler;  // UName: a staff name of the store
    QString remark;   // 摘要, at most 38 GBK bytes
    QString date;     // myDate "yyyy-MM-dd", the chosen expense date
};

// The checks of 保存 in the screen's order: type, detail, amount, fee, method, handler, then the
// summary's length and the total's bound. "0." and ".0" read as "0"; an amount or fee that is
// not a number (".", letters) is refused naming its field. The problem's field names the column
// to focus ("OutType", "theMX", "theMoney", "theSXF", "ACName", "UName", "Remark").
Problem checkExpense(const ExpenseEntry& entry);

// 合计 as the screen shows it while typing: amount + fee, an empty box counting as 0; nothing
// while either box holds no amount.
std::optional<Money> typedExpenseTotal(const QString& amount, const QString& fee);

struct ExpenseSaved {
    Problem problem;
    QString number;
    qint64 id = 0;
};

// Checks, then in one transaction: inserts the expense dated with the actor's work date and
// store, posts its total as money out to the ledger and draws its number (yymmdd-NNN of the
// work date) with the commit. The new key comes from the insert.
ExpenseSaved saveExpense(Db& db, const ExpenseEntry& entry, const Actor& actor);

// "注销支出成功！" and the refusal of a void of a voided expense.
inline const QString ExpenseVoided = QStringLiteral("注销支出成功！");
inline const QString ExpenseAlreadyVoided = QStringLiteral("该支出 已注销，不能再次注销！");

// Voids the expense with key `id` in one transaction: marks it voided (refused when it is voided
// already, also by another workstation meanwhile) and removes its ledger rows.
Problem voidExpense(Db& db, qint64 id);

}  // namespace fv::funds
