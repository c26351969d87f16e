// The home folder (Session.AppDir) and the database it names.
//
// The home folder holds Data/db.ehb, the picture, message, sound, print and export folders and
// the settings file florvane.ini. It is chosen by --home, else the FLORVANE_HOME environment
// variable, else the folder of the program when it is writable (a portable install), else the
// user's data folder (~/.local/share/Florvane). The program the package installs always takes the
// user's data folder, never the folder of the executable.
//
// The settings file may name a PostgreSQL server shared by a chain of stores. Without the file
// the home folder uses its SQLite file. A file that exists must be readable and hold a complete
// [database] section: a damaged file is refused rather than read as "local SQLite", which would
// quietly put a store on another database. It is written readable by its owner only, whole or
// not at all, and its password is never logged or shown.
//
// Beside the database the file keeps what belongs to this computer in a [local] section: the
// user who last logged in here (lastuser, a name only; no password is ever kept). Writing or
// removing the server setting keeps that section; a file written only for it names the local
// SQLite database ("engine=sqlite").
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <utility>
#include <optional>

#include "data/db.h"

namespace fv {

// The home folder as an absolute path ending in "/". Creates nothing.
QString resolveHome(const QString& commandLineHome);
// Creates the home folder and its folders (Data, Image, Rtf, Music, print, Export) where
// missing, and makes sure files can be created in it; throws DbError naming it otherwise.
void prepareHome(const QString& home);

struct DatabaseConfig {
    bool postgres = false;
    QString sqliteFile;     // home/Data/db.ehb
    ServerSettings server;  // when postgres
};

QString settingsFile(const QString& home);
// The database the home folder names; throws DbError naming the settings file when it exists
// but cannot be read or is incomplete.
DatabaseConfig readDatabaseConfig(const QString& home);

// A port given as text: digits only, 1 to 65535.
std::optional<int> parsePort(const QString& text);
// Throws DbError naming the first value a server setting cannot hold.
void validateServerSettings(const ServerSettings& server);
// Validates the server and replaces the settings file with it in one step (a temporary file,
// flushed to disk, renamed over the old one). A refused server leaves the old file untouched.
void writeServerSettings(const QString& home, const ServerSettings& server);
// Removes the server setting: the home folder uses its SQLite file again. Returns whether there
// was a setting to remove (the [local] section stays).
bool removeServerSettings(const QString& home);

// The values this computer keeps in the [local] section (keys in lower case, values as written,
// unquoted; a value that is not a complete quoted text is left out). Empty when the file is
// missing or cannot be read.
QHash<QString, QString> readLocalSettings(const QString& home);
// Sets the given values of the [local] section, keeping its other values and the database
// setting. A settings file that cannot be read as one is left alone: returns false. Throws
// DbError when the file cannot be written.
bool writeLocalSettings(const QString& home, const QList<std::pair<QString, QString>>& values);

// The user who last logged in on this computer; empty when none is noted or the file cannot be
// read.
QString readLastUser(const QString& home);
// Notes the user who logged in, keeping the database setting as it is. A settings file that
// cannot be read as one is left alone: returns false. Throws DbError when the file cannot be
// written.
bool writeLastUser(const QString& home, const QString& user);

// One operating-system account runs a shop's program on a computer: the home folder and what the
// program writes are that account's alone. From this call on every file the program creates is
// readable and writable by its owner only (umask 077, also for the tools it starts). The group and
// everyone else lose their rights to the home folder and its folders (0755 becomes 0700), to the
// files of the Data folder (the database with its journal files, kept copies and staged
// restores), the log and the settings file (0644 becomes 0600).
void makeHomePrivate(const QString& home);

// Makes the home folder ready (makeHomePrivate, prepareHome) and writes the log into it from now on.
void prepareHomeAndLog(const QString& home);

// Opens the home folder's database (creating the Data folder and an SQLite file where there is
// no file at all). When the server the settings name cannot be reached, the message names the
// server and says how to go back to the local database.
Db openHomeDatabase(const QString& home, const QString& connectionName = {});

}  // namespace fv
