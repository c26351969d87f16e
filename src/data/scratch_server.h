// The throwaway PostgreSQL server the tests and benchmarks are pointed at by an environment variable.
#pragma once

#include <optional>

#include "data/db.h"

namespace fv {

// "host:port:user" from the variable, database "postgres", no password; none when the variable is
// unset or malformed.
std::optional<ServerSettings> scratchServer(const char* environmentVariable);

}  // namespace fv
