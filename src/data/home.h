// The home folder (Session.AppDir) and the database it names.
//
// The home folder holds Data/db.ehb, the picture, message and print folders, Music/1.mp3 and the
// settings file florvane.ini. It is chosen by --home, else the FLORVANE_HOME environment
// variable, else the folder of the program when it is writable (a portable install), else the
// user's data folder. The settings file may name a PostgreSQL server shared by a chain of
// stores; it is written readable by its owner only, and its password is never logged or shown.
#pragma once

#include <QString>

#include "data/db.h"

namespace fv {

QString resolveHome(const QString& commandLineHome);

struct DatabaseConfig {
    bool postgres = false;
    QString sqliteFile;     // home/Data/db.ehb
    ServerSettings server;  // when postgres
};

QString settingsFile(const QString& home);
DatabaseConfig readDatabaseConfig(const QString& home);
// Writes the server into the settings file with owner-only permissions.
void writeServerSettings(const QString& home, const ServerSettings& server);

// Opens the home folder's database (creating the Data folder for SQLite).
Db openHomeDatabase(const QString& home, const QString& connectionName = {});

}  // namespace fv
