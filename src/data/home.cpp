#include "data/home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fv {

QString resolveHome(const QString& commandLineHome) {
    QString dir = commandLineHome;
    if (dir.isEmpty()) dir = qEnvironmentVariable("FLORVANE_HOME");
    if (dir.isEmpty()) {
        const QString beside = QCoreApplication::applicationDirPath();
        dir = QFileInfo(beside).isWritable() ? beside
                                             : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    QDir().mkpath(dir);
    return QDir(dir).absolutePath() + "/";
}

QString settingsFile(const QString& home) { return QDir(home).filePath("florvane.ini"); }

DatabaseConfig readDatabaseConfig(const QString& home) {
    DatabaseConfig c;
    c.sqliteFile = QDir(home).filePath("Data/db.ehb");
    QSettings ini(settingsFile(home), QSettings::IniFormat);
    ini.beginGroup("database");
    c.postgres = ini.value("engine").toString().compare("postgresql", Qt::CaseInsensitive) == 0;
    c.server.host = ini.value("host", "127.0.0.1").toString();
    c.server.port = ini.value("port", 5432).toInt();
    c.server.database = ini.value("name", "florvane").toString();
    c.server.user = ini.value("user").toString();
    c.server.password = ini.value("password").toString();
    return c;
}

void writeServerSettings(const QString& home, const ServerSettings& s) {
    const QByteArray path = QFile::encodeName(settingsFile(home));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) throw DbError("无法写入设置文件 " + settingsFile(home));
    ::fchmod(fd, 0600);  // also when the file existed with wider permissions
    // Values are written raw: refuse line breaks, which would break the file's structure.
    for (const QString& v : {s.host, s.database, s.user, s.password})
        if (v.contains(u'\n') || v.contains(u'\r')) {
            ::close(fd);
            throw DbError("设置值不能包含换行");
        }
    auto quoted = [](const QString& v) {
        QString q = v;
        q.replace("\\", "\\\\").replace("\"", "\\\"");
        return "\"" + q + "\"";
    };
    const QByteArray text = QString("[database]\nengine=postgresql\nhost=%1\nport=%2\nname=%3\nuser=%4\npassword=%5\n")
                                .arg(quoted(s.host)).arg(s.port).arg(quoted(s.database), quoted(s.user), quoted(s.password))
                                .toUtf8();
    const bool ok = ::write(fd, text.constData(), text.size()) == text.size();
    ::close(fd);
    if (!ok) throw DbError("无法写入设置文件 " + settingsFile(home));
}

Db openHomeDatabase(const QString& home, const QString& connectionName) {
    const DatabaseConfig c = readDatabaseConfig(home);
    if (c.postgres) return Db::openPostgres(c.server, connectionName);
    QDir().mkpath(QFileInfo(c.sqliteFile).absolutePath());
    return Db::openSqlite(c.sqliteFile, connectionName);
}

}  // namespace fv
