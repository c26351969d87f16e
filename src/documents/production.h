// The production of an arrangement recorded as it is added (the arrangement entry with
// 保存制作信息 ticked): the arrangement, its bill and a production of it, saved together.
//
// All checks run before anything is written: the arrangement's form, then the production's
// 花材仓库, 花艺仓库, 花艺师 and 数量; the arrangement's checks against the catalogue run first in the
// one transaction, and a refusal there leaves nothing written either. The production is an
// ordinary production (document_kind.h) of one line: the new arrangement (its key as its own insert
// returned it), the quantity made, at the arrangement's cost price.
#pragma once

#include <QList>
#include <QString>

#include "data/actor.h"
#include "data/db.h"
#include "data/problem.h"
#include "stock/arrangements.h"

namespace fv::documents {

struct NewProduction {
    QString date;                  // 制作日期 "yyyy-MM-dd"
    QString materialWarehouse;     // 花材仓库
    QString arrangementWarehouse;  // 花艺仓库
    QString quantity;              // 数量 as typed
};

struct ProducedArrangement {
    Problem problem;  // its field: a form column, or HCName, HYName, theHYJS, count of the production
    stock::AddOutcome added;
    QString number;  // the production's number
};

// The florist is the arrangement's own (theHYS). `keepStock` and `negativeStockAllowed` are the
// shop's switches, as for any production.
ProducedArrangement addArrangementProduced(Db& db, const stock::ArrangementFields& f,
                                           const QList<stock::BillLine>& bill, const Actor& actor,
                                           const NewProduction& p, bool keepStock, bool negativeStockAllowed);

}  // namespace fv::documents
