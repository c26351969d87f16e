/*
 * Chooses the backend for each test. When scratchServer finds a server under FLORVANE_TEST_PG,
 * SetUp names a schema from a random UUID, connect creates and selects it through search_path, and
 * TearDown drops it with everything in it. Otherwise the database is a SQLite file in the
 * fixture's temporary folder. freshDatabase lays the schema onto the main connection only.
 */
#include "support/test_db.h"

#include <QUuid>

#include "data/schema/upgrade.h"
#include "data/scratch_server.h"

namespace fv::test {

std::optional<ServerSettings> testServer() {
    return scratchServer("FLORVANE_TEST_PG");
}

bool onPostgres() { return testServer().has_value(); }

void DbTest::SetUp() {
    if (auto server = testServer()) {
        // schema_ must be set before connect() runs, because connect creates and selects that
        // schema on every new connection.
        schema_ = "t_" + QUuid::createUuid().toString(QUuid::Id128).left(16);
        db = std::make_unique<Db>(connect());
    } else {
        ASSERT_TRUE(dir_.isValid());
        db = std::make_unique<Db>(connect());
    }
}

void DbTest::TearDown() {
    if (!schema_.isEmpty() && db) {
        // search_path is reset first so that the schema is no longer selected when it is dropped.
        db->exec("RESET search_path");
        db->exec("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
    }
    db.reset();
}

Db DbTest::connect() {
    if (auto server = testServer()) {
        Db c = Db::openPostgres(*server);
        c.exec("CREATE SCHEMA IF NOT EXISTS " + schema_);
        c.exec("SET search_path TO " + schema_);
        return c;
    }
    return Db::openSqlite(dir_.filePath("db.ehb"));
}

Db& DbTest::freshDatabase() {
    schema::ensureSchema(*db);
    return *db;
}

}  // namespace fv::test
