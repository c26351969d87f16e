// Counts the round trips a PostgreSQL connection makes, at the client: libpq traces every message
// the client sends and receives, and each turn from sending to receiving is one round trip.
// For tests and benchmarks; nothing on SQLite.
#pragma once

#include <QString>
#include <cstdio>

#include "data/db.h"

namespace fv {

class RoundTripCount {
public:
    explicit RoundTripCount(Db& db);  // starts counting
    ~RoundTripCount();
    int count();  // round trips since the start
    RoundTripCount(const RoundTripCount&) = delete;
    RoundTripCount& operator=(const RoundTripCount&) = delete;

private:
    pg_conn* connection_ = nullptr;
    std::FILE* trace_ = nullptr;
};

}  // namespace fv
