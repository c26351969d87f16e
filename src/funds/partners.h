// Partner units (Units): the suppliers the shop buys from and the business customers it sells to
// on account, each with a running receivable (theYS, what the unit owes the shop) and payable
// (theYF, what the shop owes the unit).
//
// A unit's name is unique among the live units of one store; deleted units keep their rows and
// balances. The balances change only by adding to or subtracting from the stored value, in the
// caller's transaction (the save or void of the document that moves them), so that two
// workstations moving the same unit's balance at once both count.
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "data/actor.h"
#include "data/db.h"
#include "data/money.h"
#include "data/problem.h"
#include "data/sql_fragment.h"

namespace fv::funds {

// What the unit forms edit, as typed.
struct UnitFields {
    QString UName, F_Name, F_Phone, L_Name, L_Phone, SName, SCity, U_Add, U_Ems;
    QString WebPage, theEMail, theQQ, theMemo, Remark;
};

// A stored unit: its fields, store, state and balances.
struct Unit {
    qint64 id = 0;
    UnitFields fields;
    QString theDate, MDName;
    bool live = true;
    Money theYS, theYF;
};

// The checks of the unit forms in their order: name, person in charge, unit phone, province,
// city, address, line of business.
Problem checkUnit(const UnitFields& f);

// A new unit of the actor's store, created on the actor's work date with both balances 0; refused
// by the checks or when a live unit of the store has the name already. The new key comes from the
// insert itself.
struct AddedUnit {
    Problem problem;
    qint64 id = 0;
};
AddedUnit addUnit(Db& db, const Actor& actor, const UnitFields& f);

// Changes the unit's fields (not its store, date, state or balances); refused by the checks or
// when another live unit of the same store has the new name.
Problem updateUnit(Db& db, qint64 id, const UnitFields& f);

// Marks the unit deleted; its documents and balances stay as they are.
void deleteUnit(Db& db, qint64 id);

std::optional<Unit> readUnit(Db& db, qint64 id);

// Live units whose name or initials contain the text, by name: of one store, or of every store
// when `store` is empty. What the entry screens' unit search offers.
QList<Unit> findUnits(Db& db, const QString& text, const QString& store = {});
// The condition on Units rows that findUnits lists, for the pickers' own statements.
SqlFragment unitsContaining(const QString& text, const QString& store);

// Adds the (signed) amount to the unit's receivable / payable in one relative update. Throws
// DbError when there is no such unit or the balance would pass the amount bound ("应收金额 超出
// 范围"), so that the document's save or void rolls back.
void moveReceivable(Db& db, qint64 id, Money delta);
void movePayable(Db& db, qint64 id, Money delta);

}  // namespace fv::funds
