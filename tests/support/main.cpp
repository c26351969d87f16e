// Test entry: a QCoreApplication for Qt SQL's driver plugins, then GoogleTest.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/test_db.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    std::printf("Database tests run on %s\n", fv::test::onPostgres() ? "PostgreSQL" : "SQLite");
    return RUN_ALL_TESTS();
}
