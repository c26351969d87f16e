// Failure injection for the tests of saves and voids: the action runs with the 1st, 2nd, 3rd …
// statement of its transaction failing (Db::failStatement), each time checked for having written
// nothing, until it runs through.
#pragma once

#include <functional>

#include "data/db.h"

namespace fv::test {

// Runs `action` once per statement it executes, failing statement n on run n, until a run ends
// without the injected failure (at most `limit` runs). After each failed run `failed(n, error)`
// checks the database. Returns how many runs failed; the caller checks the last run's effects.
inline int failEachStatementInTurn(Db& db, const std::function<void()>& action,
                                   const std::function<void(int, const DbError&)>& failed, int limit = 400) {
    int failures = 0;
    for (int n = 1; n < limit; ++n) {
        db.failStatement(n);
        try {
            action();
            db.failStatement(0);
            break;
        } catch (const DbError& e) {
            db.failStatement(0);
            ++failures;
            failed(n, e);
        }
    }
    return failures;
}

}  // namespace fv::test
