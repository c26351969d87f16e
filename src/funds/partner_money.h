// Receipts from (UA_In) and payments to (UA_Out) partner units: money documents without lines.
// A receipt lowers the unit's receivable (theYS), a payment its payable (theYF); each posts one
// row to the money ledger under its own kind and number.
//
// The two kinds differ only in their declaration (table, posting kind, balance, captions), so
// one set of functions and one set of screens serves both. A save and a void are one
// transaction each: nothing of a failed one stays.
#pragma once

#include <QString>

#include "data/actor.h"
#include "data/db.h"
#include "data/money.h"
#include "funds/partners.h"
#include "funds/posting_kinds.h"

namespace fv::funds {

// Which balance of the unit a kind lowers.
enum class PartnerSide { Receivable, Payable };

struct PartnerMoneyKind {
    QString table;  // "UA_In": the document table, its number series and the ledger's kind
    PostingKind posting;
    PartnerSide side;
    QString verb;            // "收款": saved / voided messages, print item
    QString partnerCaption;  // "客户名称": messages and the grid column
    QString partnerFilter;   // "客户名称": the manage and query filter's label
    QString amountCaption;   // "收款金额"
    QString methodCaption;   // "收款方式"
    QString dateCaption;     // "收款日期"
    QString balanceCaption;  // "应收金额"
    QString printSwitch;     // "SKD": the default print setting of the voucher

    QString entryCaption() const { return verb + "录入"; }
    QString manageCaption() const { return verb + "管理"; }
    QString queryCaption() const { return verb + "查询"; }
    QString reportTitle() const { return verb + "明细报表"; }
    // Names the number the save drew, which no screen showed before.
    QString savedMessage(const QString& number) const { return verb + " " + number + " 保存成功！"; }
    QString voidedMessage() const { return verb + "注销 成功！"; }
    QString alreadyVoidedMessage() const { return verb + "单 已注销，不能再次注销！"; }
};

const PartnerMoneyKind& receiptKind();
const PartnerMoneyKind& paymentKind();

// A receipt or payment as entered. `amount` is the text typed in the amount box ("0", "0." and
// ".0" count as empty).
struct PartnerMoneyEntry {
    qint64 partner = 0;  // Units.ID
    QString amount;
    QString method;   // payment method (AType)
    QString handler;  // staff name
    QString remark;   // at most 50 GBK bytes
    QString date;     // the chosen date "yyyy-MM-dd" (myDate)
};

// The checks of 保存 in the screen's order: unit, amount, method, handler, note. The problem's
// field names the column to focus ("CID", "theMoney", "ACName", "theJSR", "Remark").
Problem checkPartnerMoney(const PartnerMoneyKind& kind, const PartnerMoneyEntry& entry);

// The amount typed, once checked.
Money partnerMoneyAmount(const PartnerMoneyEntry& entry);

// The question to ask before saving when the amount is above the unit's current receivable
// (payable), read now; empty when there is nothing to ask.
QString overBalanceQuestion(Db& db, const PartnerMoneyKind& kind, const PartnerMoneyEntry& entry);

struct PartnerMoneySaved {
    Problem problem;
    QString number;
    qint64 id = 0;
};

// Checks, then in one transaction: takes the number, posts the ledger row, inserts the document
// and lowers the unit's balance by the amount. The new key comes from the insert.
PartnerMoneySaved savePartnerMoney(Db& db, const PartnerMoneyKind& kind, const PartnerMoneyEntry& entry,
                                   const Actor& actor);

// Voids the document with key `id` in one transaction: marks it voided (refused when it is
// voided already, also by another workstation meanwhile), removes its ledger rows and raises the
// unit's balance back by the stored amount.
Problem voidPartnerMoney(Db& db, const PartnerMoneyKind& kind, qint64 id);

}  // namespace fv::funds
