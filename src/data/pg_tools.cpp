/*
 * Builds the command lines for PostgreSQL's pg_dump and pg_restore and runs them as child
 * processes. Each command function combines the tool found by toolPath with connection arguments
 * and an environment from toolEnvironment. runTool starts the tool, polls it, collects its
 * standard output and error, and passes its latest message line to the progress callback. It kills
 * the tool on cancel or stall, and turns a failed exit into a DbError made from errorLines.
 */
#include "data/pg_tools.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace fv::pg {

namespace {

QProcessEnvironment toolEnvironment(const ServerSettings& server) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Any inherited password is removed first, so a server without one never gets a password from
    // the workstation's own environment.
    env.remove("PGPASSWORD");
    if (!server.password.isEmpty()) env.insert("PGPASSWORD", server.password);
    env.insert("PGCONNECT_TIMEOUT", "10");
    return env;
}

QStringList connectionArguments(const ServerSettings& server) {
    // --no-password makes a missing or wrong password fail the run instead of prompting for one.
    return {"--host=" + server.host, "--port=" + QString::number(server.port), "--username=" + server.user,
            "--dbname=" + server.database, "--no-password"};
}

// How a dump is restored: what it holds is dropped first, and it keeps neither its owners nor its
// privileges (the connected user owns what it restores).
const QStringList RestoreOptions = {"--clean", "--if-exists", "--no-owner", "--no-privileges"};

// The lines of a tool's messages that say what went wrong, else its last line.
QString errorLines(const QString& name, const QString& messages) {
    QStringList lines = messages.split(u'\n', Qt::SkipEmptyParts);
    QStringList errors;
    for (const QString& line : lines)
        if (line.contains("error", Qt::CaseInsensitive) || line.contains("错误") || line.contains("FATAL"))
            errors << line.trimmed();
    // With no matching line, the last non-empty line is used; with no messages at all, a fixed
    // text naming the tool.
    if (errors.isEmpty() && !lines.isEmpty()) errors << lines.last().trimmed();
    // At most five error lines are kept.
    return errors.isEmpty() ? name + " 没有说明原因" : errors.mid(0, 5).join('\n');
}

}  // namespace

QString toolPath(const QString& name) {
    int newest = 0;
    QString found;
    const QDir versions("/usr/lib/postgresql");
    for (const QString& v : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString candidate = versions.filePath(v + "/bin/" + name);
        // Folder names are compared as integers; a name that is not a number converts to 0 and is
        // never chosen. With folders 13 and 16 both holding the tool, the one under 16 is
        // returned.
        if (v.toInt() > newest && QFileInfo(candidate).isExecutable()) {
            newest = v.toInt();
            found = candidate;
        }
    }
    return found.isEmpty() ? QStandardPaths::findExecutable(name) : found;
}

int toolMajorVersion(const QString& program) {
    QProcess p;
    p.start(program, {"--version"});
    // A tool that does not finish within ten seconds reports 0, as does output without the
    // "(PostgreSQL) N" pattern.
    if (!p.waitForFinished(10000)) return 0;
    const auto match = QRegularExpression(R"(\(PostgreSQL\)\s+(\d+))").match(QString::fromUtf8(p.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// server_version_num is the major version times 10000 plus the minor, so 150005 / 10000 gives 15.
int serverMajorVersion(Db& db) { return db.scalar("SHOW server_version_num").toInt() / 10000; }

ServerSettings serverOf(Db& db) {
    const QSqlDatabase h = db.handle();
    return {h.hostName(), h.port(), h.databaseName(), h.userName(), h.password()};
}

ToolCommand dumpCommand(const ServerSettings& server, const QString& file) {
    return {toolPath("pg_dump"),
            connectionArguments(server) + QStringList{"--format=custom", "--verbose", "--file=" + file},
            toolEnvironment(server), file};
}

ToolCommand restoreCommand(const ServerSettings& server, const QString& file, const QString& listFile) {
    QStringList arguments = connectionArguments(server) + RestoreOptions;
    if (!listFile.isEmpty()) arguments << "--use-list=" + listFile;
    // --single-transaction together with --exit-on-error rolls the whole restore back at the first
    // failure.
    return {toolPath("pg_restore"), arguments + QStringList{"--single-transaction", "--exit-on-error", "--verbose", file},
            toolEnvironment(server), {}};
}

ToolCommand listCommand(const QString& file) {
    // Reading a dump file needs no server, so the environment comes from empty settings and
    // carries no password.
    return {toolPath("pg_restore"), {"--list", file}, toolEnvironment({}), {}};
}

ToolCommand schemaCommand(const QString& file) {
    return {toolPath("pg_restore"), RestoreOptions + QStringList{"--schema-only", "--file=-", file}, toolEnvironment({}), {}};
}

ToolCommand tableDataCommand(const QString& file, const QString& table) {
    return {toolPath("pg_restore"), {"--data-only", "--table=" + table, "--file=-", file}, toolEnvironment({}), {}};
}

QByteArray runTool(const ToolCommand& command, const Progress& progress, int stallSeconds) {
    const QString name = QFileInfo(command.program).fileName();
    if (command.program.isEmpty())
        throw DbError("本机没有找到 PostgreSQL 的客户端工具（pg_dump、pg_restore），请安装 postgresql-client。");
    QProcess tool;
    tool.setProgram(command.program);
    tool.setArguments(command.arguments);
    tool.setProcessEnvironment(command.environment);
    tool.start();
    if (!tool.waitForStarted(10000)) throw DbError(QString("无法启动 %1：%2").arg(command.program, tool.errorString()));

    QByteArray output, messages;
    QString status = name;
    qint64 fileSize = -1;
    // The timer is restarted at each sign of life below and expires only after stallSeconds with
    // nothing new.
    QDeadlineTimer stall(stallSeconds * 1000);
    // stop kills the tool, waits up to five seconds for it to exit and then throws, so the loop
    // never continues after it.
    auto stop = [&](const QString& why) {
        tool.kill();
        tool.waitForFinished(5000);
        throw DbError(why);
    };
    // Report once at the start: a small database is copied before the first poll ends.
    if (progress && !progress(status)) stop(QString("%1 已取消。").arg(name));
    // Each wait of 100 ms sets the polling rate of about ten per second; it returns true once the
    // tool has exited.
    while (!tool.waitForFinished(100)) {
        if (tool.state() == QProcess::NotRunning) break;
        const QByteArray out = tool.readAllStandardOutput(), err = tool.readAllStandardError();
        const qint64 size = command.outputFile.isEmpty() ? -1 : QFileInfo(command.outputFile).size();
        // For a command without an output file, size stays -1, so only new stream output counts as
        // a sign of life.
        if (!out.isEmpty() || !err.isEmpty() || size != fileSize) stall.setRemainingTime(stallSeconds * 1000);
        output += out;
        messages += err;
        fileSize = size;
        // status keeps the last non-empty line of the newest error chunk, where the verbose tools
        // write their progress.
        if (const QStringList lines = QString::fromUtf8(err).split(u'\n', Qt::SkipEmptyParts); !lines.isEmpty())
            status = lines.last().trimmed();
        if (progress && !progress(status)) stop(QString("%1 已取消。").arg(name));
        if (stall.hasExpired())
            stop(QString("%1 已有 %2 秒没有任何进展，已被停止。").arg(name).arg(stallSeconds));
    }
    // Collects what the tool wrote between the last poll and its exit.
    output += tool.readAllStandardOutput();
    messages += tool.readAllStandardError();
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw DbError(QString("%1 失败：\n%2").arg(name, errorLines(name, QString::fromUtf8(messages))));
    return output;
}

}  // namespace fv::pg
