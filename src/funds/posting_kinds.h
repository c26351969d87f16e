// The kinds of document that post to the money ledger: for each, the ledger's document kind
// (theT, the document's table), the direction of its money and the summary ("摘要") its rows
// carry. Posting screens build the summary with one call instead of spelling it out.
#pragma once

#include <QString>
#include <vector>

namespace fv::funds {

enum class Direction { In, Out };

enum class PostingKind {
    OrderPayment,         // in,  "UOrder"
    MaterialSale,         // in,  "HC_XS"
    MaterialRental,       // in,  "HC_BZ"
    ArrangementSale,      // in,  "SP_XS"
    StoredValueTopUp,     // in,  "UAddMeony" (numbered by the member's card)
    PartnerReceipt,       // in,  "UA_In"
    MaterialPurchase,     // out, "HC_In"
    ArrangementPurchase,  // out, "SP_JH"
    PartnerPayment,       // out, "UA_Out"
    Expense,              // out, "UOut"
};

struct PostingKindInfo {
    PostingKind kind;
    QString documentKind;  // theT
    Direction direction;
    QString summaryLead;   // the summary's text before the number
};

// Every posting kind, in the order above.
const std::vector<PostingKindInfo>& postingKinds();
const PostingKindInfo& postingKind(PostingKind kind);

inline QString documentKind(PostingKind kind) { return postingKind(kind).documentKind; }
inline Direction direction(PostingKind kind) { return postingKind(kind).direction; }

// The summary of a row: the kind's lead followed by the number (the card number for a top-up),
// e.g. "花材销售录入，单号：240405-001". An expense names its type and detail as well: use
// expenseSummary (summary() of an expense leaves both empty).
QString summary(PostingKind kind, const QString& number);
// "支出录入，" + type + " " + detail + " 单号：" + number.
QString expenseSummary(const QString& expenseType, const QString& expenseDetail, const QString& number);

}  // namespace fv::funds
