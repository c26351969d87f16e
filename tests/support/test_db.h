// Database fixtures: the same test bodies run on SQLite and, when FLORVANE_TEST_PG names a server
// ("host:port:user"), on PostgreSQL. Each test gets an empty database of its own: a file in a
// temporary folder, or a schema of its own on the server.
#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "data/db.h"
#include "data/money.h"
#include "data/sheet_columns.h"

namespace fv::test {

// An amount written as the tests write it: yuan("12.50").
inline Money yuan(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

bool onPostgres();
std::optional<ServerSettings> testServer();

class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A further connection to the same database, as a second client would have.
    Db connect();
    // The database with the full schema and default rows (as a new home folder gets it).
    Db& freshDatabase();

    std::unique_ptr<Db> db;  // empty database, opened in SetUp

private:
    QTemporaryDir dir_;
    QString schema_;
};

}  // namespace fv::test

namespace fv {
// A skipped row of an import as "2: reason" in assertion failures.
inline void PrintTo(const SkippedRow& r, std::ostream* os) { *os << r.row << ": " << r.reason.toStdString(); }
}  // namespace fv

// Prints QString values in assertion failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
