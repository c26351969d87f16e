/*
 * Counts round trips from libpq's message trace. The constructor directs the trace of the
 * PostgreSQL connection behind Qt's driver into a temporary file. count() rereads that file, and
 * the destructor stops the trace before it closes the file.
 */
#include "data/round_trips.h"

#include <QSqlDriver>
#include <libpq-fe.h>

namespace fv {

RoundTripCount::RoundTripCount(Db& db) {
    if (db.engine() != Engine::PostgreSQL) return;
    const QVariant h = db.handle().driver()->handle();
    // Any other engine or handle type leaves trace_ or connection_ null, and then nothing is
    // traced and count() gives 0.
    if (qstrcmp(h.typeName(), "pg_conn*") != 0 && qstrcmp(h.typeName(), "PGconn*") != 0) return;
    connection_ = *static_cast<PGconn* const*>(h.constData());
    trace_ = std::tmpfile();
    if (!connection_ || !trace_) return;
    PQtrace(connection_, trace_);
    PQsetTraceFlags(connection_, PQTRACE_SUPPRESS_TIMESTAMPS);
}

RoundTripCount::~RoundTripCount() {
    if (connection_ && trace_) PQuntrace(connection_);
    if (trace_) std::fclose(trace_);
}

int RoundTripCount::count() {
    if (!trace_) return 0;
    std::fflush(trace_);
    std::rewind(trace_);
    // Lines start with F (sent by the client) or B (sent by the server).
    int turns = 0;
    bool sending = false;
    bool lineStart = true;
    // Each run of client lines that ends at a server line is one turn. For example, lines starting
    // F F B B F B give 2.
    for (int c; (c = std::fgetc(trace_)) != EOF; lineStart = c == '\n') {
        if (!lineStart) continue;
        if (c == 'F') sending = true;
        else if (c == 'B' && sending) {
            ++turns;
            sending = false;
        }
    }
    // Moving back to the end means the lines traced next are appended after what was just read.
    std::fseek(trace_, 0, SEEK_END);
    return turns;
}

}  // namespace fv
