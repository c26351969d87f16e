/*
 * Applies one state action in a transaction: it locks the header, refuses a voided or missing
 * document, skips a document not in the action's starting state, then writes the new state, date
 * and theKC, moving stock only when the out flag changes.
 */
#include "documents/document_states.h"

#include "data/transaction.h"
#include "documents/stored_lines.h"

namespace fv::documents {

namespace {

const QString Yes = QStringLiteral("是");
const QString No = QStringLiteral("否");

// Thrown to roll the transaction back, then returned as the outcome's problem.
struct Refused {
    Problem problem;
};

}  // namespace

StateActionOutcome applyStateAction(Db& db, const DocumentKind& kind, const StateAction& action, qint64 id,
                                    const Actor& actor) {
    const bool newlyOut = kind.states && kind.states->isOut(action.to);
    try {
        return inTransaction(db, [&] {
            const QVariantList h = db.firstRow(QString("SELECT theNum, %1, theKC, theDel, theState FROM %2 WHERE ID = ?")
                                                       .arg(warehouseColumn(kind), kind.table) +
                                                   db.forUpdate(),
                                               {id});
            // h[3] is theDel; a missing row reads as voided too.
            if (h.isEmpty() || h[3].toString() == Yes) throw Refused{{kind.alreadyVoidedMessage(), {}}};
            // Returned, not thrown: nothing has been written yet.
            if (h[4].toString() != action.from) return StateActionOutcome{{}, StateActionResult::NotInState};
            const QString number = h[0].toString();
            const bool wasOut = h[2].toString() == Yes;
            // The row is held since the read above (an action or void of another workstation
            // waits for this one, then reads its result).
            db.write(QString("UPDATE %1 SET theState = ?, %2 = ?, theKC = ? WHERE ID = ?").arg(kind.table, action.dateColumn),
                     {action.to, actor.workDate, newlyOut ? Yes : No, id});
            // Example: theKC 否 with an out state moves the lines out; theKC 是 with a state not out
            // reverses them; equal flags move nothing.
            if (newlyOut != wasOut)
                moveLines(db, kind, storedLines(db, kind, number), h[1].toString(), /*source=*/{}, /*reverse=*/!newlyOut);
            return StateActionOutcome{{}, StateActionResult::Done};
        });
    } catch (const Refused& r) {
        return {r.problem, StateActionResult::NotInState};
    }
}

}  // namespace fv::documents
