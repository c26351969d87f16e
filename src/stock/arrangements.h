// The arrangement catalogue: arrangements (BSP) with their bills of materials (SPList, keyed by
// the arrangement's code), added on the entry screen or by the quick add of the order lookup,
// edited, voided in the two ways the list offers, and their costs recalculated from the
// materials' purchase prices.
//
// Every save checks the whole form and every bill line before its first write and then writes in
// one transaction, so a refused or failed save leaves nothing behind. A code an add takes, or an
// edit changes to, is held by no other live arrangement and never takes over a bill a voided
// arrangement kept; an add also refuses a name and unit a live arrangement has. An arrangement
// is enabled or disabled with lookup::myState on "BSP" (data/services.h) and new codes come from
// numbering::NewSP_In, drawn by the save when the form still shows the proposed one.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "data/actor.h"
#include "data/db.h"
#include "data/money.h"
#include "data/problem.h"

namespace fv::stock {

// One line of the bill grid as typed: the material's ID (hidden column), 数量, 单价, 备注.
struct BillLine {
    qint64 materialId = 0;
    QString quantity;
    QString price;
    QString remark;
};

// Refusals name the field to focus by its column, or "bill" for the bill grid.

// The arrangement form as typed. theJJ (成本单价) is what the entry and edit screens show,
// normally the bill's total; the quick add ignores it and stores the bill's total.
struct ArrangementFields {
    QString theNum, theType, theName, theUnit;
    QString theMoney;  // 销售单价
    QString theJJ;     // 成本单价; empty stores the bill's total
    QString Remark, theHY, theHYS;
    // The code box still holds the proposal shown (numbering::proposedSP_In): a new arrangement
    // takes the next code at its save, which is the proposal unless another save took it.
    bool drawCode = false;
};

// A stored bill line with the material as the bill views show it.
struct BillRow {
    qint64 materialId = 0;
    QString materialCode, category, name, unit;
    int quantity = 0;
    Money price;
    QString remark;
    Money amount() const { return price * quantity; }
};

enum class AddMode {
    Entry,     // 花艺录入: each line's price becomes its material's purchase price; UName, theHYS kept
    QuickAdd,  // 新增花艺 from the order lookup: material prices untouched, theJJ = the bill's total
};

struct AddOutcome {
    qint64 id = 0;
    Problem problem;
    QString code;  // the code saved
};

// The sum of quantity × price over the lines (lines that do not parse, or whose amount passes the
// amount bound, count as 0): the total
// under the grid that fills 成本单价.
Money billTotal(const QList<BillLine>& bill);

// The checks of the form that need no database (category, name, unit, prices, code), in the
// screens' order; addArrangement runs them first, then those against the catalogue.
Problem checkArrangementForm(const ArrangementFields& f);

// Adds an arrangement dated the actor's work date, by the actor's store, with its bill (with
// drawCode under the code drawn then).
AddOutcome addArrangement(Db& db, const ArrangementFields& f, const QList<BillLine>& bill, const Actor& actor,
                           AddMode mode);

// Called after an edit that changed the code has been committed, to move the item's picture
// files (the screen passes pictures::renameItemPictures with the arrangement prefix); returns
// why they could not be moved, or an empty text.
using PictureMover = std::function<QString(const QString& oldCode, const QString& newCode)>;

struct EditOutcome {
    Problem problem;
    QString pictureWarning;  // the mover's refusal, when the code changed but the files stayed
};

// Rewrites an arrangement and replaces its bill (under the code now in the form); the materials'
// purchase prices are not touched. A code changed to one another live arrangement holds (or a
// voided one's kept bill) is refused; the name and unit are not checked. When the code changed and
// the save is committed, `movePictures` is called.
EditOutcome editArrangement(Db& db, qint64 id, const ArrangementFields& f, const QList<BillLine>& bill,
                            const PictureMover& movePictures = {});

// The stored form of an arrangement (prices as the screens show them); no value when there is
// no such row.
std::optional<ArrangementFields> readArrangement(Db& db, qint64 id);
// The bill stored under a code, in line order.
QList<BillRow> readBill(Db& db, const QString& code);

enum class VoidKind {
    RemoveBill,  // 注销: the bill is deleted with the arrangement
    KeepBill,    // 注销花艺不增加花材库存: the bill is kept
};

// Voids the arrangements (theDel = '是', every live row with their codes) in one transaction;
// rows are never deleted, since documents, stock rows and bills refer to them. Stock is not
// touched. Returns the number of arrangements voided.
int voidArrangements(Db& db, const QList<qint64>& ids, VoidKind kind);

// Sets each bill line of the arrangements to its material's current purchase price (0 when the
// material is gone) and each arrangement's cost to its bill's total, in one transaction.
void recalculateCosts(Db& db, const QList<qint64>& ids);

}  // namespace fv::stock
