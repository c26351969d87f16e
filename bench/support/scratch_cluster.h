// A throwaway PostgreSQL server of the benchmark's own, started with the project's
// scripts/pg-cluster.sh in a temporary folder and stopped with the object. Its settings are the
// script's: no fsync, no synchronous commit.
#pragma once

#include <QTemporaryDir>
#include <sys/types.h>

#include "data/db.h"

namespace fv::bench {

class ScratchCluster {
public:
    explicit ScratchCluster(int port);  // throws DbError when the server does not start
    ~ScratchCluster();
    ScratchCluster(const ScratchCluster&) = delete;
    ScratchCluster& operator=(const ScratchCluster&) = delete;

    // Over TCP on 127.0.0.1.
    ServerSettings settings() const { return {"127.0.0.1", port_, "postgres", "postgres", ""}; }
    // Over the server's Unix socket: no network link in between.
    ServerSettings localSettings() const { return {dir_.path(), port_, "postgres", "postgres", ""}; }
    // The server's main process, whose children serve the connections.
    pid_t mainProcess() const;

private:
    QTemporaryDir dir_;
    int port_;
};

}  // namespace fv::bench
