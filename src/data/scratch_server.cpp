/*
 * Reads an environment variable of three colon-separated parts into server settings for database
 * postgres, or gives none otherwise.
 */
#include "data/scratch_server.h"

namespace fv {

std::optional<ServerSettings> scratchServer(const char* environmentVariable) {
    const QStringList parts = qEnvironmentVariable(environmentVariable).split(u':');
    if (parts.size() != 3) return std::nullopt;
    ServerSettings s;
    s.host = parts[0];
    s.port = parts[1].toInt();
    s.user = parts[2];
    s.database = "postgres";
    return s;
}

}  // namespace fv
