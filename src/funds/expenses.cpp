#include "funds/expenses.h"

#include <QDate>

#include "data/numbering.h"
#include "data/text/gbk.h"
#include "data/transaction.h"
#include "funds/money_ledger.h"

namespace fv::funds {

namespace {

const QString Table = QStringLiteral("UOut");
const QString Live = QStringLiteral("否");
const QString Voided = QStringLiteral("是");
constexpr int RemarkBytes = 38;  // the entry's 摘要
constexpr AmountFormat Format{.decimals = 4, .negative = false};

// A refusal found inside the void's transaction: thrown to roll it back, returned to the caller.
struct Refused {
    Problem problem;
};

// The typed text of 金额 or 手续费: "0." and ".0" are the zero they look like.
QString normalised(const QString& typed) {
    const QString t = typed.trimmed();
    return t == "0." || t == ".0" ? QStringLiteral("0") : t;
}

Typed<Money> typedAmount(const QString& typed, const QString& caption) {
    return readAmountField(normalised(typed), caption, Format);
}

// An amount box for 合计 while typing: empty counts as 0.
std::optional<Money> orZero(const QString& typed) {
    if (normalised(typed).isEmpty()) return Money();
    return typedAmount(typed, {}).value;
}

}  // namespace

SqlFragment liveExpenses(const QString& table) { return {table + ".theDel = ?", {Live}}; }

Problem checkExpense(const ExpenseEntry& e) {
    if (e.type.trimmed().isEmpty()) return {"请选择 支出类型！", "OutType"};
    if (e.detail.trimmed().isEmpty()) return {"请选择 支出明细！", "theMX"};
    const struct {
        const QString& typed;
        const char* caption;
        const char* empty;
        const char* column;
    } amounts[] = {{e.amount, "金额", "金额 不能为空，请重新录入！", "theMoney"},
                   {e.fee, "手续费", "手续费 不能为空，请重新录入！", "theSXF"}};
    for (const auto& a : amounts) {
        const Typed<Money> value = typedAmount(a.typed, a.caption);
        if (value.isEmpty()) return {a.empty, a.column};
        if (!value.value) return {value.problem, a.column};
    }
    if (e.method.trimmed().isEmpty()) return {"请选择 付款方式！", "ACName"};
    if (e.handler.trimmed().isEmpty()) return {"请选择 经手人！", "UName"};
    if (text::gbkLength(e.remark.trimmed()) > RemarkBytes)
        return {QStringLiteral("摘要 最多 %1 个字节（%2 个汉字），请重新录入！").arg(RemarkBytes).arg(RemarkBytes / 2),
                "Remark"};
    if (!typedExpenseTotal(e.amount, e.fee)->withinBound()) return {outOfRange("合计"), "theMoney"};
    return {};
}

std::optional<Money> typedExpenseTotal(const QString& amount, const QString& fee) {
    const std::optional<Money> a = orZero(amount), f = orZero(fee);
    if (!a || !f) return std::nullopt;
    return *a + *f;  // each within the amount bound: the sum cannot leave 64 bits
}

ExpenseSaved saveExpense(Db& db, const ExpenseEntry& e, const Actor& actor) {
    if (Problem p = checkExpense(e)) return {p, {}, 0};
    const Money amount = *typedAmount(e.amount, {}).value;
    const Money fee = *typedAmount(e.fee, {}).value;
    const Money total = amount + fee;
    const QString type = e.type.trimmed(), detail = e.detail.trimmed();
    QString drawn;
    ExpenseSaved saved = inTransaction(db, [&] {
        // The number is drawn with the commit: the rows carry a placeholder until then, the
        // ledger row's summary included.
        const QString stand = numbering::placeholder();
        const QString kind = documentKind(PostingKind::Expense);
        const QString number = numbering::myNewNumAtCommit(
            db, Table, QDate::fromString(actor.workDate, Qt::ISODate),
            {{Table, {"theNum"}}, {"UAList", {"theNum"}, {"theT = ? AND theNum = ?", {kind, stand}}, {"Remark"}}},
            [&drawn](const QString& n) { drawn = n; }, stand);
        const qint64 id = db.insert(
            "INSERT INTO UOut (theDate, OutType, theMoney, ACName, Remark, InName, UName, theSXF, theSum, MDName, "
            "theDel, theNum, theMX, myDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {actor.workDate, type, amount.toVariant(), e.method, e.remark.trimmed(), actor.userName, e.handler,
             fee.toVariant(), total.toVariant(), actor.storeName, Live, number, detail, e.date});
        postLater(db, actor,
                  {PostingKind::Expense, total, e.method, number, e.handler, expenseSummary(type, detail, number)});
        return ExpenseSaved{{}, number, id};
    });
    saved.number = drawn;
    return saved;
}

Problem voidExpense(Db& db, qint64 id) {
    try {
        inTransaction(db, [&] {
            // Marked first: a second void, here or from another workstation, finds no live row.
            if (db.run("UPDATE UOut SET theDel = ? WHERE ID = ? AND theDel = ?", {Voided, id, Live}) != 1)
                throw Refused{{ExpenseAlreadyVoided, {}}};
            const QString number = db.scalar("SELECT theNum FROM UOut WHERE ID = ?", {id}).toString();
            accountDelLater(db, PostingKind::Expense, number);
        });
    } catch (const Refused& r) {
        return r.problem;
    }
    return {};
}

}  // namespace fv::funds
