/*
 * Handles the command-line maintenance options. runMaintenance turns any DbError or std::exception
 * into a message and exit code 1. maintain resolves the home folder and dispatches on the first
 * option set, in a fixed order. Exit codes are 0 for done, 1 for a refusal or failure, 2 for bad
 * usage, and 3 when the check finds problems. Options that only read (status, check, receipt,
 * print) never create a database or run prepareHomeAndLog; the fallback path prepares the home,
 * ensures the schema and then describes it. checkDatabase runs every integrity check inside one
 * ReadSnapshot.
 */
#include "app/startup/maintenance.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#include <QTime>

#include "app/startup/checks/integrity_checks.h"
#include "app/startup/demo_shop.h"
#include "comm/call_handover.h"
#include "data/home.h"
#include "data/schema/ddl.h"
#include "data/schema/upgrade.h"
#include "print/printed_documents.h"
#include "print/printer_settings.h"
#include "print/receipt_output.h"

namespace fv {

namespace {

// False (with the message) for a home folder without a database: reading options never create one.
bool hasDatabase(const QString& home, QTextStream& err) {
    const DatabaseConfig config = readDatabaseConfig(home);
    // A server setting counts as a database without contacting the server.
    if (config.postgres || QFileInfo::exists(config.sqliteFile)) return true;
    err << QString("主目录 %1 里没有数据库（找不到 %2）。\n").arg(home, config.sqliteFile);
    return false;
}

int status(const QString& home, QTextStream& out, QTextStream& err) {
    // Opens the database as it is, without ensureSchema, so an outdated structure is reported
    // rather than upgraded.
    if (!hasDatabase(home, err)) return 1;
    out << "主目录：" << home << "\n";
    Db db = openHomeDatabase(home);
    describeDatabase(db, out);
    return 0;
}

int check(const QString& home, bool full, QTextStream& out, QTextStream& err) {
    if (!hasDatabase(home, err)) return 1;
    Db db = openHomeDatabase(home);
    // findings is the sum of all checks' counts; any non-zero sum gives exit code 3.
    const int findings = checkDatabase(db, out, full);
    out << (findings == 0 ? QString("检查完毕，没有发现问题。\n") : QString("检查完毕，发现 %1 个问题。\n").arg(findings));
    return findings == 0 ? 0 : 3;
}

int useLocal(const QString& home, QTextStream& out) {
    // The SQLite path is read after the removal, so it is the one the home uses from now on.
    // Having no server settings is not an error.
    const bool removed = removeServerSettings(home);
    out << (removed ? "已删除服务器设置。" : "没有服务器设置。")
        << QString("主目录 %1 使用本机数据库 %2。\n").arg(home, readDatabaseConfig(home).sqliteFile);
    return 0;
}

// --set-server: the settings file is written only for a server that answers; the home folder is
// made ready (and the log opened) only then.
int setServer(const QString& home, const QStringList& args, QTextStream& out, QTextStream& err) {
    // The usage and port errors return 2 before anything is read from standard input.
    if (args.size() != 4) {
        err << "用法：florvane --set-server HOST PORT DATABASE USER（密码从标准输入读取）\n";
        return 2;
    }
    const std::optional<int> port = parsePort(args[1]);
    if (!port) {
        err << QString("端口“%1”无效：必须是 1 到 65535 之间的整数。设置文件没有改动。\n").arg(args[1]);
        return 2;
    }
    // The password is the first line of standard input, not a command-line argument.
    const ServerSettings server{args[0], *port, args[2], args[3], QTextStream(stdin).readLine()};
    try {
        // Validation and a trial connection come first. Any DbError returns 1 before the home
        // folder is touched; the trial Db is discarded.
        validateServerSettings(server);
        Db::openPostgres(server);
    } catch (const DbError& e) {
        err << e.message() << "\n设置文件没有改动。\n";
        return 1;
    }
    prepareHomeAndLog(home);
    writeServerSettings(home, server);
    out << QString("已设置服务器 %1:%2，数据库 %3，用户 %4。\n").arg(server.host).arg(server.port).arg(server.database, server.user);
    return 0;
}

// --receipt: the bytes a receipt printer of this home folder would get (the receipt, then the cut
// when the home folder's settings cut), with the document's own store in the heading and the work
// date given (today by default). Reads only: no lock, no log, nothing written but the file.
// The work date of --receipt and --print: --work-date, or today. Invalid: nothing.
std::optional<QDate> workDateOf(const QCommandLineParser& cli, QTextStream& err) {
    // Without --work-date the work date is today. Text that does not parse as yyyy-MM-dd gives no
    // date and a message.
    const QDate workDate =
        cli.isSet("work-date") ? QDate::fromString(cli.value("work-date"), "yyyy-MM-dd") : QDate::currentDate();
    if (workDate.isValid()) return workDate;
    err << QString("工作日期“%1”无效：请写成 yyyy-MM-dd。\n").arg(cli.value("work-date"));
    return std::nullopt;
}

int writeReceipt(const QString& home, const QCommandLineParser& cli, QTextStream& out, QTextStream& err) {
    const std::optional<print::ReceiptKind> kind = print::receiptKindNamed(cli.value("receipt"));
    const QStringList args = cli.positionalArguments();
    // Usage is checked before the work date and the database, so a usage error returns 2 without
    // opening anything.
    if (!kind || args.size() != 1 || cli.value("raw").isEmpty()) {
        err << "用法：florvane --home DIR --receipt order|stored-value|arrangement 单号 --raw 文件 "
               "[--work-date yyyy-MM-dd]\n";
        return 2;
    }
    const std::optional<QDate> workDate = workDateOf(cli, err);
    if (!workDate) return 2;
    if (!hasDatabase(home, err)) return 1;
    Db db = openHomeDatabase(home);
    print::ReceiptShop shop = print::readReceiptShop(db);
    // The given work date and the current time replace whatever readReceiptShop returned.
    shop.workDate = workDate->toString("yyyy-MM-dd");
    shop.time = QTime::currentTime().toString("HH:mm:ss");
    const QString number = args[0];
    const auto lines = print::readReceiptLines(db, *kind, number, shop, print::HeadingStore::Document);
    // No lines means no document of this kind has that number; the result is exit code 1.
    if (!lines) {
        err << print::receiptMissing(number) << "\n";
        return 1;
    }
    // QSaveFile replaces the target only on commit, so a failed open, write or commit leaves an
    // existing file as it was.
    QSaveFile file(cli.value("raw"));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(print::receiptPrinterBytes(*lines, print::readPrinterSettings(home).receiptCut)) < 0 ||
        !file.commit()) {
        err << QString("无法写入 %1：%2\n").arg(cli.value("raw"), file.errorString());
        return 1;
    }
    out << QString("小票已写入 %1。\n").arg(cli.value("raw"));
    return 0;
}

// --print: one document as the shop prints it, written to a PDF file. Reads only, as --receipt.
int writePrintedDocument(const QString& home, const QCommandLineParser& cli, QTextStream& out, QTextStream& err) {
    const print::PrintedKind* kind = print::printedKindNamed(cli.value("print"));
    const QStringList args = cli.positionalArguments();
    if (!kind || args.size() != 1 || cli.value("pdf").isEmpty()) {
        err << "用法：florvane --home DIR --print " << print::printedKindNames()
            << " 单号 --pdf 文件 [--work-date yyyy-MM-dd]\n";
        return 2;
    }
    const std::optional<QDate> workDate = workDateOf(cli, err);
    if (!workDate) return 2;
    if (!hasDatabase(home, err)) return 1;
    Db db = openHomeDatabase(home);
    const QString number = args[0];
    // The document sees the current date-time together with the chosen work date.
    const auto doc = kind->read(db, number, print::PrintMoment{QDateTime::currentDateTime(), *workDate});
    if (!doc) {
        err << print::receiptMissing(number) << "\n";
        return 1;
    }
    if (!print::writePdf(*doc, cli.value("pdf"))) {
        err << QString("无法写入 %1。\n").arg(cli.value("pdf"));
        return 1;
    }
    out << QString("%1已写入 %2。\n").arg(kind->caption, cli.value("pdf"));
    return 0;
}

int maintain(const QCommandLineParser& cli, QTextStream& out, QTextStream& err) {
    const QString home = resolveHome(cli.value("home"));
    // --demo is tested first, so it wins over any other option given with it.
    if (cli.isSet("demo")) return demo::makeDemoShop(home, QDate::currentDate(), out, err);
    if (cli.isSet("incoming-call")) {
        const comm::HandOverResult handed = comm::handOverCall(home, cli.value("incoming-call"));
        if (!handed.message.isEmpty()) err << handed.message << "\n";
        return handed.exitCode;
    }
    if (cli.isSet("receipt")) return writeReceipt(home, cli, out, err);
    if (cli.isSet("print")) return writePrintedDocument(home, cli, out, err);
    if (cli.isSet("status")) return status(home, out, err);
    if (cli.isSet("check")) return check(home, cli.isSet("full"), out, err);
    if (cli.isSet("use-local")) return useLocal(home, out);
    // Without --set-server the home is prepared here. With it, setServer prepares the home only on
    // success, and its non-zero result becomes the exit code.
    if (!cli.isSet("set-server")) prepareHomeAndLog(home);
    else if (const int refused = setServer(home, cli.positionalArguments(), out, err)) return refused;
    out << "主目录：" << home << "\n";
    Db db = openHomeDatabase(home);
    prepareDatabase(db, out);
    describeDatabase(db, out);
    return 0;
}

// One read-only transaction around the checks, so that they all see the same state while other
// clients write. Not Db::begin: on SQLite that takes the write lock, which a reader must not hold.
class ReadSnapshot {
public:
    explicit ReadSnapshot(Db& db) : db_(db) {
        // SQLite's BEGIN DEFERRED takes no write lock. On PostgreSQL, REPEATABLE READ READ ONLY
        // gives every later query one snapshot.
        db_.run(db_.engine() == Engine::SQLite ? "BEGIN DEFERRED" : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    }
    ~ReadSnapshot() {
        // Always rolls back; errors are swallowed because an exception escaping a destructor
        // during unwinding terminates the program.
        try {
            db_.run("ROLLBACK");
        } catch (const DbError&) {
        }
    }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    Db& db_;
};

}  // namespace

int runMaintenance(const QCommandLineParser& cli) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        return maintain(cli, out, err);
    } catch (const DbError& e) {
        // Normal output is flushed first, so the error message follows whatever was already
        // printed.
        out.flush();
        err << e.message() << "\n";
    } catch (const std::exception& e) {
        out.flush();
        err << QString::fromUtf8(e.what()) << "\n";
    }
    return 1;
}

void prepareDatabase(Db& db, QTextStream& out) {
    const schema::SchemaReport r = schema::ensureSchema(db);
    switch (r.action) {
    case schema::SchemaAction::Created: out << "已新建数据库，并写入默认数据。\n"; break;
    case schema::SchemaAction::Current: out << "数据库结构已是最新，无需升级。\n"; break;
    case schema::SchemaAction::Upgraded:
        // The backup line appears only when the upgrade reports a backup file.
        if (!r.backupFile.isEmpty()) out << "升级前已备份数据库到 " << r.backupFile << "\n";
        out << QString("数据库已从结构版本 %1 升级到 %2：\n").arg(r.fromVersion).arg(schema::CurrentVersion);
        for (const QString& line : r.changes) out << "  " << line << "\n";
        break;
    }
}

void describeDatabase(Db& db, QTextStream& out) {
    out << "数据库：" << db.describe() << "\n";
    out << "结构版本：" << schema::storedVersion(db) << "\n";
    const QStringList present = db.tables();
    for (const schema::Table& t : schema::catalogue()) {
        const QString name = schema::toQString(t.name);
        // Table names are compared case-insensitively. Missing tables are flagged instead of
        // counted, since COUNT(*) on them would throw.
        if (!present.contains(name, Qt::CaseInsensitive)) {
            out << QString("  %1  （缺少）\n").arg(name, -16);
            continue;
        }
        const qlonglong rows = db.scalar("SELECT COUNT(*) FROM " + name).toLongLong();
        // The negative width -16 left-aligns the name in 16 columns before the row count.
        out << QString("  %1 %2\n").arg(name, -16).arg(rows);
    }
}

int checkDatabase(Db& db, QTextStream& out, bool fullEngineCheck) {
    // patient is constructed before snapshot, so it outlives it: the ROLLBACK also runs without
    // the answer limit.
    const WithoutAnswerLimit patient(db);  // a large shop's sums take the server a while
    ReadSnapshot snapshot(db);
    // Each check prints its own findings and returns their count; the sum is the total reported by
    // check.
    return checks::checkEngine(db, out, fullEngineCheck) + checks::checkNumbers(db, out) +
           checks::checkLedger(db, out) + checks::checkStock(db, out) + checks::checkMembers(db, out) +
           checks::checkPartners(db, out) + checks::checkTerms(db, out);
}

}  // namespace fv
