// Saving and voiding stock documents of any kind (document_kind.h).
//
// A save checks what was entered, then in one transaction writes the lines, the
// header and the effects: stock (when the shop keeps stock), the catalogue
// cost, the partner balance and the money ledger. The header records whether
// stock was moved (theKC '是' / '否'), and the void reverses exactly that from
// the stored document and its stored lines, whatever the switch says by then. A kind with bill
// materials (a production) records the materials its save moved and its void moves back that
// record.
// The void is one transaction too; a document already voided is refused.
#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "data/actor.h"
#include "data/db.h"
#include "data/money.h"
#include "documents/document_kind.h"
#include "data/problem.h"

namespace fv::documents {


struct DocumentLine {
    qint64 item = 0;  // BHC.ID / BSP.ID
    int count = 0;
    Money price;
    Money sum;  // amount as computed on the screen
    QString remark;
};

// A document as entered. `paid` is the text typed in the paid box ("0." and
// ".0" count as empty).
struct Document {
    QString date;  // document date "yyyy-MM-dd" (myDate)
    qint64 partner = 0;
    QString paid;
    QString method;  // payment method
    QString handler;
    QString warehouse;
    QString remark;
    QList<DocumentLine> lines;
    QString sourceWarehouse = {};  // the warehouse a transfer's lines leave
    // Kinds with states, rent or a second date (a rental): the state chosen, the rent as typed,
    // the second date "yyyy-MM-dd".
    QString state = {};
    QString rent = {};
    QString until = {};
    // A loss of arrangements (增加花材库存): each line also puts its bill's materials back into the
    // warehouse, when the save moves stock at all.
    bool returnMaterials = false;
};

// 合计: the sum of the line amounts.
Money documentTotal(const Document& d);

// The checks before anything is written, in the screen's order; the first
// failure is returned with the header column of the field to focus ("lines" for
// the line grid).
Problem checkDocument(const DocumentKind& kind, const Document& d);

// The kind's question when the paid amount is above the total (the owed amount is then below
// zero and lowers the partner's balance); empty when there is nothing to ask.
QString questionBeforeSave(const DocumentKind& kind, const Document& d);

struct SaveResult {
    Problem problem;
    QString number;
    qint64 id = 0;
};

// Checks and saves; `keepStock` is the shop's stock switch (Session.DKC) at the
// time of the save, `negativeStockAllowed` its negative-stock switch (Session.FKC). A kind with
// states moves stock only when the chosen state has the goods out. When stock
// is kept and may not go negative, each movement out is refused by its own statement where the
// warehouse holds less than the line's quantity: nothing is saved, and the problem names the
// item.
SaveResult saveDocument(Db& db, const DocumentKind& kind, const Document& d, bool keepStock, const Actor& actor,
                        bool negativeStockAllowed = true);

// Written at the start of a save's transaction, before the document: what the document depends
// on (a new arrangement for its production). It may complete the document (the new item's key in
// its line); a problem it returns refuses the whole save, and nothing is written.
using FirstWrite = std::function<Problem(Db& db, Document& d)>;

// saveDocument with `first` in the same transaction. The document's checks run before it.
SaveResult saveDocumentAfter(Db& db, const DocumentKind& kind, const Document& d, bool keepStock, const Actor& actor,
                             bool negativeStockAllowed, const FirstWrite& first);

// The refusal of a save whose line would take the item's stock below zero.
QString notEnoughStockMessage(const QString& itemWord, const QString& itemName, const QString& warehouse);

// Voids the document with header key `id`: money ledger rows removed, partner
// balance back, header marked '是', and when the save moved stock, the stored
// lines' stock moved back, and the materials a loss returned taken out again.
Problem voidDocument(Db& db, const DocumentKind& kind, qint64 id);

}  // namespace fv::documents
