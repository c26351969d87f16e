/*
 * Locates and prepares the program's home folder and reads and writes its florvane.ini settings.
 * resolveHome chooses the folder. prepareHomeAndLog narrows its permissions, creates the
 * subfolders and opens the log, and openHomeDatabase opens either the SQLite file under Data or
 * the PostgreSQL server named in [database]. The settings file has INI-style sections with values
 * in JSON string quoting. A [database] section is required, and the [local] section is carried
 * across every rewrite by splitLocal. Each write goes through replaceFile, so the file on disk is
 * at any moment either the old one or the new one.
 */
#include "data/home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/text/control.h"

namespace fv {

namespace {

// The package's program never keeps its home beside the executable: /usr/bin is no place for a
// shop's data, even when root could write there.
#ifdef FLORVANE_INSTALLED
constexpr bool InstalledProgram = true;
#else
constexpr bool InstalledProgram = false;
#endif

// The subfolders that prepareHome creates and makeHomePrivate narrows.
const char* const HomeFolders[] = {"Data", "Image", "Rtf", "Music", "print", "Export"};

DbError homeNotWritable(const QString& home, const QString& why) {
    return DbError(QString("主目录 %1 无法写入（%2）。请让当前用户可以写入这个文件夹，或用 --home 指定另一个文件夹。")
                       .arg(QDir::toNativeSeparators(home), why));
}

DbError settingsDamaged(const QString& file, const QString& why) {
    return DbError(QString("设置文件 %1 不完整或已损坏（%2）。程序不会猜测要用哪个数据库：请用 florvane --set-server "
                           "重新设置服务器，或用 florvane --use-local 改回本机数据库。")
                       .arg(file, why));
}

// Text values are written as JSON strings: every character round-trips (quotes, backslashes,
// "@", "=", ";", "#", spaces at the ends, any language), and a value cut short by a damaged file
// lacks its closing quote and is refused. Files of earlier versions quoted values with \\ and \"
// escapes only, which reads the same way.
QByteArray quoted(const QString& value) {
    // Serialises a one-element array and strips the brackets. For example, the value a"b becomes
    // ["a\"b"] and then "a\"b", quotes included.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Inverse of quoted. The value must start with a quote and parse as exactly one JSON string once
// wrapped in brackets; a missing closing quote or trailing text gives nullopt.
std::optional<QString> unquoted(const QString& raw) {
    if (!raw.startsWith(u'"')) return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson("[" + raw.toUtf8() + "]");
    if (!doc.isArray() || doc.array().size() != 1 || !doc.array().at(0).isString()) return std::nullopt;
    return doc.array().at(0).toString();
}

// The section's values as written (keys in lower case); throws when the file's structure is
// damaged or it has no [database] section.
QHash<QString, QString> sectionValues(const QString& file, const QByteArray& bytes, const QString& wanted) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError()) throw settingsDamaged(file, "不是 UTF-8 文本");
    QHash<QString, QString> values;
    QString section;
    bool found = false;
    int lineNumber = 0;
    // Every line in every section is checked, so one malformed line anywhere fails the file, but
    // only keys of the wanted section are kept. found looks for [database] whatever section is
    // wanted. Values are kept trimmed but still quoted.
    for (const QString& rawLine : text.split(u'\n')) {
        ++lineNumber;
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            found = found || section == "database";
            continue;
        }
        // An eq of -1 means the line has no '=', and 0 means the key is empty; both count as
        // damage.
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) throw settingsDamaged(file, QString("第 %1 行无法识别").arg(lineNumber));
        if (section != wanted) continue;
        const QString key = line.left(eq).trimmed().toLower();
        // A repeated key is refused rather than letting the last one win.
        if (values.contains(key)) throw settingsDamaged(file, QString("%1 写了两次").arg(key));
        values.insert(key, line.mid(eq + 1).trimmed());
    }
    if (!found) throw settingsDamaged(file, "没有 [database] 一节");
    return values;
}

QHash<QString, QString> databaseSection(const QString& file, const QByteArray& bytes) {
    return sectionValues(file, bytes, "database");
}

// What this computer keeps beside the database settings (the last user) is its own [local]
// section: a server setting written or removed keeps it.
const QString LocalSection = QStringLiteral("local");
// The database setting of a file that exists only for its [local] section.
const QByteArray LocalDatabase = "[database]\nengine=sqlite\n";

struct SplitSettings {
    QByteArray others;  // every line outside the [local] section
    QByteArray local;   // the [local] section with its heading; empty when there is none
};

// Works on raw bytes and drops blank lines. A heading switches inLocal, so the heading lands on
// the side it opens. For example, "[database]\nengine=sqlite\n\n[local]\nlastuser=\"a\"\n" splits
// into others "[database]\nengine=sqlite\n" and local "[local]\nlastuser=\"a\"\n".
SplitSettings splitLocal(const QByteArray& bytes) {
    SplitSettings split;
    bool inLocal = false;
    for (const QByteArray& line : bytes.split('\n')) {
        const QByteArray t = line.trimmed();
        if (t.startsWith('[') && t.endsWith(']'))
            inLocal = QString::fromUtf8(t.mid(1, t.size() - 2)).trimmed().toLower() == LocalSection;
        if (t.isEmpty()) continue;
        (inLocal ? split.local : split.others) += line + '\n';
    }
    return split;
}

// The file's bytes; empty when it is missing or cannot be read.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    // The isFile check makes a folder, like a missing file, read as empty.
    return QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes bytes to path in one step: a temporary file beside it, flushed to disk, renamed over it.
void replaceFile(const QString& path, const QByteArray& bytes) {
    // The temporary file sits in the same folder as the target, so the rename stays on one file
    // system and replaces the file in a single step.
    QByteArray temp = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());  // owner-only permissions
    if (fd < 0) throw DbError(QString("无法写入设置文件 %1：%2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        // A write error or a zero-byte write stops the loop; the short count then makes ok false.
        if (n <= 0) break;
        written += n;
    }
    const bool ok = written == bytes.size() && ::fsync(fd) == 0;
    // errno is saved before close, which may overwrite it.
    const int writeErrno = errno;
    ::close(fd);
    // On any failure the temporary file is unlinked and the original file is left as it was.
    if (!ok || ::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(ok ? errno : writeErrno));
        ::unlink(temp.constData());
        throw DbError(QString("无法写入设置文件 %1：%2。原来的设置没有改动。").arg(path, why));
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    // Syncing the folder makes the rename itself durable; a failure to open the folder is ignored.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

QString resolveHome(const QString& commandLineHome) {
    // Precedence: --home first, then FLORVANE_HOME, then the executable's folder if it is writable
    // and the program is not installed, and otherwise the platform's app-data location.
    QString dir = commandLineHome;
    if (dir.isEmpty()) dir = qEnvironmentVariable("FLORVANE_HOME");
    if (dir.isEmpty()) {
        const QString beside = QCoreApplication::applicationDirPath();
        dir = !InstalledProgram && QFileInfo(beside).isWritable() ? beside
                                             : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    // The path always ends in "/", so callers can append names directly, as in home + "Data".
    return QDir(dir).absolutePath() + "/";
}

void prepareHome(const QString& home) {
    if (!QDir().mkpath(home)) throw homeNotWritable(home, "无法建立这个文件夹");
    for (const char* folder : HomeFolders)
        if (!QDir().mkpath(home + folder)) throw homeNotWritable(home, QString("无法建立 %1 文件夹").arg(folder));
    // Permissions alone do not tell (a read-only mount, an administrator's rights): try it.
    for (const QString& folder : {home, home + "Data/"}) {
        // Each probe file is removed when its QTemporaryFile goes out of scope, so it only tests
        // whether a file can be created.
        QTemporaryFile probe(folder + "florvane-probe-XXXXXX");
        if (!probe.open()) throw homeNotWritable(home, probe.errorString());
    }
}

QString settingsFile(const QString& home) { return QDir(home).filePath("florvane.ini"); }

DatabaseConfig readDatabaseConfig(const QString& home) {
    DatabaseConfig c;
    c.sqliteFile = QDir(home).filePath("Data/db.ehb");
    const QString file = settingsFile(home);
    const QFileInfo info(file);
    // No file at all means the SQLite default. A symlink that points nowhere does not exist but is
    // a symlink, so it falls through to the read error instead.
    if (!info.exists() && !info.isSymLink()) return c;
    QFile f(file);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        throw DbError(QString("无法读取设置文件 %1（%2）。程序不会猜测要用哪个数据库：请让当前用户可以读取它，"
                              "或用 florvane --use-local 改回本机数据库。")
                          .arg(file, info.isDir() ? QStringLiteral("这是一个文件夹") : f.errorString()));
    const QHash<QString, QString> values = databaseSection(file, f.readAll());
    // engine is read unquoted and compared in lower case, while host, name, user and password must
    // be quoted JSON strings.
    const QString engine = values.value("engine").toLower();
    if (engine == "sqlite") return c;
    if (engine != "postgresql")
        throw settingsDamaged(file, engine.isEmpty() ? QString("没有写明 engine") : "未知的 engine：" + engine);
    const auto text = [&](const char* key) {
        const std::optional<QString> v = unquoted(values.value(key));
        if (!v) throw settingsDamaged(file, QString("%1 缺少或不完整").arg(key));
        return *v;
    };
    // port is written bare, without quotes.
    const std::optional<int> port = parsePort(values.value("port"));
    if (!port) throw settingsDamaged(file, "port 缺少或无效");
    c.postgres = true;
    c.server = {text("host"), *port, text("name"), text("user"), text("password")};
    try {
        // The checks that guard writing are run again on reading, and any failure is reported as a
        // damaged file.
        validateServerSettings(c.server);
    } catch (const DbError& e) {
        throw settingsDamaged(file, e.message());
    }
    return c;
}

std::optional<int> parsePort(const QString& text) {
    // Digits only and at most five of them, so toInt cannot see a sign, a space or an overflow.
    // "0" and "70000" are then rejected by the range check.
    if (text.isEmpty() || text.size() > 5) return std::nullopt;
    for (const QChar ch : text)
        if (ch < u'0' || ch > u'9') return std::nullopt;
    const int port = text.toInt();
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

void validateServerSettings(const ServerSettings& s) {
    const auto check = [](const QString& label, const QString& value, bool required) {
        if (required && value.trimmed().isEmpty()) throw DbError(label + "不能为空。");
        if (text::hasControlCharacter(value)) throw DbError(label + "不能包含换行等控制字符。");
    };
    check("服务器地址", s.host, true);
    // Spaces inside the host are refused too, beyond the control-character check.
    if (s.host.contains(u' ')) throw DbError("服务器地址不能包含空格。");
    if (s.port < 1 || s.port > 65535) throw DbError("端口必须是 1 到 65535 之间的整数。");
    check("数据库名", s.database, true);
    check("用户名", s.user, true);
    // The password may be empty, but it may not contain control characters.
    check("密码", s.password, false);
}

void writeServerSettings(const QString& home, const ServerSettings& s) {
    validateServerSettings(s);
    // The whole file is written afresh from these values. Only the existing [local] section is
    // kept, appended after them.
    const QByteArray text = "[database]\nengine=postgresql\nhost=" + quoted(s.host) +
                            "\nport=" + QByteArray::number(s.port) + "\nname=" + quoted(s.database) +
                            "\nuser=" + quoted(s.user) + "\npassword=" + quoted(s.password) + "\n";
    const QString file = settingsFile(home);
    replaceFile(file, text + splitLocal(fileBytes(file)).local);
}

bool removeServerSettings(const QString& home) {
    const QString file = settingsFile(home);
    const QFileInfo info(file);
    // Returns false when there is no settings file at all.
    if (!info.exists() && !info.isSymLink()) return false;
    const QByteArray bytes = fileBytes(file);
    const QByteArray local = splitLocal(bytes).local;
    // Without a [local] section the file is deleted outright and the result is true, whatever
    // engine it named.
    if (local.isEmpty()) {
        if (info.isDir() || !QFile::remove(file)) throw DbError(QString("无法删除设置文件 %1。").arg(file));
        return true;
    }
    // A file whose [database] section is unreadable counts as having named a server.
    bool named = true;  // a damaged setting counts as one
    try {
        named = databaseSection(file, bytes).value("engine").toLower() != "sqlite";
    } catch (const DbError&) {
    }
    // The [local] section is kept under a plain SQLite [database] section.
    replaceFile(file, LocalDatabase + local);
    return named;
}

QHash<QString, QString> readLocalSettings(const QString& home) {
    const QString file = settingsFile(home);
    const QByteArray bytes = fileBytes(file);
    QHash<QString, QString> values;
    // A missing or unreadable file gives an empty map. A value without proper quoting is skipped
    // on its own.
    if (bytes.isEmpty()) return values;
    try {
        const QHash<QString, QString> raw = sectionValues(file, bytes, LocalSection);
        for (auto it = raw.cbegin(); it != raw.cend(); ++it)
            if (const std::optional<QString> v = unquoted(it.value())) values.insert(it.key(), *v);
    } catch (const DbError&) {
        // Any structural damage clears every value, so reading the local settings never throws.
        values.clear();
    }
    return values;
}

bool writeLocalSettings(const QString& home, const QList<std::pair<QString, QString>>& values) {
    const QString file = settingsFile(home);
    const QFileInfo info(file);
    // For a new file, the other part is the minimal SQLite [database] section.
    SplitSettings split{LocalDatabase, {}};
    if (info.exists() || info.isSymLink()) {
        try {
            // Called only as a check, so that a damaged file is left for the database setting to
            // mend.
            readDatabaseConfig(home);
        } catch (const DbError&) {
            return false;  // a damaged file is the database setting's to mend, not overwritten here
        }
        split = splitLocal(fileBytes(file));
    }
    // The section's lines in their order, each given value replacing its key's line or appended.
    QList<std::pair<QString, QByteArray>> lines;
    // Only key=value lines are kept; the heading and any other lines are dropped and the heading
    // is rewritten below.
    for (const QByteArray& line : split.local.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0) lines.append({QString::fromUtf8(line.left(eq)).trimmed().toLower(), line});
    }
    for (const auto& [key, value] : values) {
        const QByteArray line = key.toUtf8() + "=" + quoted(value);
        // Given keys are compared with the file's keys lowered to lower case, as lastuser is.
        const auto same = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == key; });
        if (same != lines.end()) same->second = line;
        else lines.append({key, line});
    }
    QByteArray local = "[local]\n";
    for (const auto& line : lines) local += line.second + '\n';
    // Nothing is written when the section comes out unchanged, for example when the same last user
    // is saved again.
    if (local == split.local) return true;
    replaceFile(file, split.others + local);
    return true;
}

QString readLastUser(const QString& home) { return readLocalSettings(home).value("lastuser"); }

bool writeLastUser(const QString& home, const QString& user) { return writeLocalSettings(home, {{"lastuser", user}}); }

// umask(077) applies to everything the process creates afterwards: new files get no group or other
// rights, and neither do new folders.
void makeHomePrivate(const QString& home) {
    ::umask(077);
    // Takes the group's and everyone's rights away; the owner keeps its own (a folder its owner
    // made read-only stays so).
    const auto keepToOwner = [](const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        struct stat st {};
        // Changes only paths that have group or other bits set. st_mode & 0700 keeps the owner's
        // bits, so 0755 becomes 0700 and 0555 becomes 0500.
        if (::stat(name.constData(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(name.constData(), st.st_mode & 0700);
    };
    keepToOwner(home);
    for (const char* folder : HomeFolders) keepToOwner(home + folder);
    const QDir data(home + "Data");
    for (const QString& file : data.entryList(QDir::Files | QDir::Hidden)) keepToOwner(data.filePath(file));
    for (const QString& file : {home + "florvane.log", settingsFile(home)}) keepToOwner(file);
}

void prepareHomeAndLog(const QString& home) {
    // Privacy comes first so that the folders prepareHome creates, and the log, are made under the
    // narrowed umask.
    makeHomePrivate(home);
    prepareHome(home);
    setLogFile(home + "florvane.log");
}

Db openHomeDatabase(const QString& home, const QString& connectionName) {
    const DatabaseConfig c = readDatabaseConfig(home);
    if (!c.postgres) {
        // The Data folder is created first, since the SQLite file lives inside it.
        QDir().mkpath(QFileInfo(c.sqliteFile).absolutePath());
        return Db::openSqlite(c.sqliteFile, connectionName);
    }
    try {
        return Db::openPostgres(c.server, connectionName);
    } catch (const DbError& e) {
        // The error is rethrown with a hint to switch back to the local database, keeping the
        // original code and the retryable flag.
        throw DbError(e.message() + QString("\n\n这个主目录的设置文件 %1 指定使用这台服务器。要改回使用本机数据库，请运行：\n"
                                            "florvane --home \"%2\" --use-local")
                                        .arg(settingsFile(home), QDir::toNativeSeparators(home)),
                      e.code(), e.retryable());
    }
}

}  // namespace fv
