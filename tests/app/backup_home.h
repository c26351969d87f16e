// A home folder for the backup and restore tests: on PostgreSQL its database is a database of its
// own on the scratch server, so that a restore replaces nothing another test uses.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include "app/startup/shop_start.h"
#include "data/schema/upgrade.h"
#include "support/test_db.h"

namespace fv::test {

inline QByteArray contentOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

class Home {
public:
    // On PostgreSQL the database belongs to `owner` when one is given (a role of the scratch server).
    explicit Home(const QString& owner = {}) {
        folder_ = QDir(dir_.path()).absolutePath() + "/";
        QDir().mkpath(folder_ + "Data");
        if (auto server = testServer()) {
            server_ = *server;
            server_.database = "fv_backup_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
            Db admin = Db::openPostgres(*server);
            admin.exec("CREATE DATABASE " + server_.database + (owner.isEmpty() ? QString() : " OWNER " + owner));
            if (!owner.isEmpty()) server_.user = owner;
        }
    }
    ~Home() {
        if (server_.database.isEmpty()) return;
        ServerSettings admin = *testServer();
        admin.database = "postgres";
        Db(Db::openPostgres(admin)).exec("DROP DATABASE IF EXISTS " + server_.database + " WITH (FORCE)");
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    const QString& folder() const { return folder_; }
    QString dataFolder() const { return folder_ + "Data"; }
    QString sqliteFile() const { return folder_ + "Data/db.ehb"; }
    const ServerSettings& server() const { return server_; }
    Db open() const { return server_.database.isEmpty() ? Db::openSqlite(sqliteFile()) : Db::openPostgres(server_); }
    Db fresh() const {
        Db db = open();
        schema::ensureSchema(db);
        return db;
    }

private:
    QTemporaryDir dir_;
    QString folder_;
    ServerSettings server_;
};

// The database after a restore as the program sees it next: on SQLite the real start puts the
// restored file in place (and upgrades it); on PostgreSQL the restore has already replaced the data.
inline Db reopen(const Home& home) {
    if (!onPostgres()) {
        ShopStart start;
        const auto refusal = start.open(home.folder());
        EXPECT_FALSE(refusal) << refusal->text.toStdString();
        start.finish();
    }
    return home.open();
}

}  // namespace fv::test
