// PostgreSQL's client tools (pg_dump, pg_restore) run as child processes for backup and restore.
//
// The password reaches a tool through its environment (PGPASSWORD), never its command line, where
// any user of the machine could read it; the tools are told never to ask for one. A run reports
// what the tool is doing while it works, and a tool that shows no sign of life (no output and no
// growing file) for its stall time-out is stopped.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

#include "data/db.h"

namespace fv::pg {

// Called about ten times a second while a tool runs with its latest line of output; returning
// false stops the tool.
using Progress = std::function<bool(const QString& status)>;

struct ToolCommand {
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
    QString outputFile;  // the file the tool writes, whose growth counts as a sign of life
};

// The tool of that name from the newest PostgreSQL installed (Debian keeps one folder per
// version), else the one on the PATH; empty when there is none.
QString toolPath(const QString& name);
// The major version a tool reports with --version (15 for "pg_dump (PostgreSQL) 15.5"); 0 when
// it cannot be read.
int toolMajorVersion(const QString& program);
// The major version of the server db is connected to.
int serverMajorVersion(Db& db);

// The server, database, user and password of a PostgreSQL connection.
ServerSettings serverOf(Db& db);

// A custom-format dump of the server's database into file.
ToolCommand dumpCommand(const ServerSettings& server, const QString& file);
// Restores a custom-format dump into the server's database in one transaction, first dropping
// the objects the dump holds; stops at the first error, so that nothing is half-restored. With a
// list file (lines of listCommand's output), only the entries it names.
ToolCommand restoreCommand(const ServerSettings& server, const QString& file, const QString& listFile = {});
// Lists a dump's entries (a check that the file is a readable dump).
ToolCommand listCommand(const QString& file);
// Writes the statements a restore sends before the rows (restoreCommand's drops and definitions)
// as SQL text to standard output.
ToolCommand schemaCommand(const QString& file);
// Writes the rows of one table of a dump as SQL text to standard output.
ToolCommand tableDataCommand(const QString& file, const QString& table);

// Runs the tool and returns its standard output. Throws DbError with the tool's error lines when
// it fails, is stopped, or stalls for stallSeconds.
QByteArray runTool(const ToolCommand& command, const Progress& progress = {}, int stallSeconds = 300);

}  // namespace fv::pg
