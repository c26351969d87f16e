// The state actions of the stock documents that pass through states after their save (a
// rental's 已摆 and 回收, document_kind.h).
//
// An action is one transaction: it takes the document's header row, acts only when the stored
// state is the action's own (another workstation may have acted meanwhile: then nothing
// happens), sets the new state and its date, and moves the stored lines' stock by what the new
// state has out against what the document's record (theKC) says is out, leaving the record
// saying what is out now. The void (documents.h) then brings back exactly that.
#pragma once

#include "data/actor.h"
#include "data/db.h"
#include "data/problem.h"
#include "documents/document_kind.h"

namespace fv::documents {

enum class StateActionResult { Done, NotInState };

struct StateActionOutcome {
    Problem problem;  // a voided (or missing) document is refused
    StateActionResult result = StateActionResult::NotInState;
};

// Applies `action` to the document with header key `id` (see above); the date set is the
// actor's work date.
StateActionOutcome applyStateAction(Db& db, const DocumentKind& kind, const StateAction& action, qint64 id,
                                    const Actor& actor);

}  // namespace fv::documents
