// The real program started from the command line: what it refuses, what it names, and that a
// refusal changes nothing. The shop program runs offscreen and ends at the log-in dialog
// (FLORVANE_STARTUP_PROBE); a refused start prints its message on standard error.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/startup/single_instance.h"
#include "data/home.h"
#include "data/money.h"
#include "session/session.h"
#include "print/order_fixture.h"
#include "print/receipt_fixture.h"
#include "source_dir.h"
#include "support/test_db.h"

using namespace fv;

namespace {

// What one run of the program left: its exit code, or -1 when it could not be started, -2 when it
// had to be killed after a minute and -3 when it crashed, with its standard output and error read
// as UTF-8 text.
struct Outcome {
    int code = -1;
    QString out, err;
};

// Runs the built program with the given arguments, feeds input to standard input and closes it so
// a program reading a password sees the end, then waits up to 60 seconds. FLORVANE_HOME is dropped
// from the inherited environment so that only the arguments choose the home folder.
Outcome florvane(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("FLORVANE_STARTUP_PROBE", "1");
    env.remove("FLORVANE_HOME");
    p.setProcessEnvironment(env);
    p.start(FLORVANE_EXE, args);
    // A program that never starts returns the default Outcome, so its code is -1.
    if (!p.waitForStarted()) return {};
    p.write(input);
    p.closeWriteChannel();
    // On timeout the process is killed and waited for before returning, so no child process
    // outlives the test.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {-2, {}, "(did not end)"};
    }
    // A crash is reported as -3 rather than as its exit code, so it cannot be mistaken for any
    // code the program chooses.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The shop program on a home folder, up to the log-in dialog.
Outcome shop(const QString& home) { return florvane({"--home", home}); }

// Reads a whole file for byte-for-byte comparisons. A file that cannot be opened yields a fixed
// marker, so two reads of a missing file still compare equal, while a missing file never equals
// real content.
QByteArray contentOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// Makes any missing parent folders first, so a test can place a file deep inside a home folder
// that does not exist yet. The ASSERT can be used here only because the function returns void.
void write(const QString& file, const QByteArray& content) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Each test gets its own temporary folder, which is removed afterwards. home lies inside it but is
// not created, so a test can check whether the program made it; ini and database are the paths the
// program is expected to use under home.
class CommandLine : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString home = QDir(dir.path()).absolutePath() + "/home";
    QString ini() const { return home + "/florvane.ini"; }
    QString database() const { return home + "/Data/db.ehb"; }
};

}  // namespace

TEST_F(CommandLine, FirstStartMakesTheHomeFoldersAndEndsCleanly) {
    write(home + "/florvane.lock", QByteArray::fromHex("00ff13fe80"));  // garbage: never blocks
    const Outcome r = shop(home);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("log-in dialog shown")) << r.out.toStdString();
    for (const char* folder : {"Data", "Image", "Rtf", "Music", "print", "Export"})
        EXPECT_TRUE(QFileInfo(home + "/" + folder).isDir()) << folder;
    // A size above zero shows that the database was written, not just created empty.
    EXPECT_TRUE(QFileInfo(database()).size() > 0);
    EXPECT_FALSE(QFileInfo::exists(home + "/florvane.running")) << "a clean exit removes the note";
}

TEST_F(CommandLine, AHomeThatCannotBeWrittenIsNamedNotTakenForARunningCopy) {
    // A path through a file cannot be written by anyone, root included.
    write(dir.filePath("a-file"), "x");
    QStringList homes = {dir.filePath("a-file/home")};
    // A read-only folder that was used before; root writes there all the same, so only other
    // users can try it.
    if (::geteuid() != 0) {
        // The first run makes home and its database, so the read-only folder is one that was used
        // before. Afterwards the owner keeps only read and enter rights.
        ASSERT_EQ(shop(home).code, 0);
        QFile::setPermissions(home, QFile::ReadOwner | QFile::ExeOwner);
        homes << home;
    }
    // Each home must be refused with code 1 and named in the error (无法写入, cannot write). It must
    // not be taken for a copy that is already open (已经打开).
    for (const QString& h : homes) {
        const Outcome r = shop(h);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("无法写入") && r.err.contains(h)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("已经打开")) << r.err.toStdString();
    }
    // Write rights are given back so the temporary folder can be removed. When the tests run as
    // root, home was never made and this call changes nothing.
    QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(CommandLine, VersionIsTheProgramsOwn) {
    // --version needs no home folder, and the printed line must be exactly the program name
    // followed by programVersion().
    const Outcome r = florvane({"--version"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), "Florvane " + programVersion());
}

// A demo shop is made only in a new home folder: one that holds a database, or names a server, is
// left as it is.
TEST_F(CommandLine, DemoRefusesAHomeWithADatabase) {
    // --maintain is used only to make the database; its bytes are then kept so that any write by
    // --demo would show.
    ASSERT_EQ(florvane({"--home", home, "--maintain"}).code, 0);
    const QByteArray before = contentOf(database());
    Outcome r = florvane({"--home", home, "--demo"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("已有数据库") && r.err.contains(home)) << r.err.toStdString();
    EXPECT_EQ(contentOf(database()), before);

    // A second home holds server settings and no database. --demo must refuse it too and must not
    // make a local database there.
    const QString serverHome = dir.filePath("server");
    QDir().mkpath(serverHome);
    writeServerSettings(serverHome, {"127.0.0.1", 5432, "shop", "shop", "x"});
    r = florvane({"--home", serverHome, "--demo"});
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(serverHome + "/Data/db.ehb"));
}

TEST_F(CommandLine, StatusChangesNothing) {
    // With no home folder at all, --status fails, names the database path it looked for (没有数据库, no
    // database) and creates nothing, not even the folder.
    Outcome r = florvane({"--home", home, "--status"});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("没有数据库") && r.err.contains(database())) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home)) << "no folder, no database, no log file";

    // An existing but empty home must also stay empty after --status.
    QDir().mkpath(home);
    r = florvane({"--home", home, "--status"});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(QDir(home).isEmpty());

    // Once a database exists, --status succeeds, prints its structure version line (结构版本) and
    // leaves the database bytes unchanged.
    ASSERT_EQ(florvane({"--home", home, "--maintain"}).code, 0);
    const QByteArray before = contentOf(database());
    r = florvane({"--home", home, "--status"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("结构版本")) << r.out.toStdString();
    EXPECT_EQ(contentOf(database()), before);
}

TEST_F(CommandLine, CheckNamesEachMemberWhoseBalanceDiffersAndChangesNothing) {
    EXPECT_EQ(florvane({"--home", home, "--check"}).code, 1) << "no database: refused, none made";
    EXPECT_FALSE(QFileInfo::exists(database()));

    ASSERT_EQ(florvane({"--home", home, "--maintain"}).code, 0);
    Outcome r = florvane({"--home", home, "--check"});
    EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("没有发现问题")) << r.out.toStdString();
    EXPECT_EQ(florvane({"--home", home, "--check", "--full"}).code, 0) << "the full engine check as well";

    {
        // Two members are added straight into the database, in a block that ends before the
        // snapshot is taken. HY77 claims 100 yuan of stored value with nothing behind it. HY78
        // claims 50, which is backed by a top-up of 40 plus 10 extra (40 + 10 = 50) and a ledger
        // row of 40, so only HY77 should be reported.
        Db db = Db::openSqlite(database());
        db.run("INSERT INTO BCustom (CNum, CName, theType, theDel, theZK, theJFType, AMoney) VALUES "
               "('HY77', '张三', '会员', '否', 100, 1, ?), ('HY78', '李四', '会员', '否', 100, 1, ?)",
               {Money::yuan(100).toVariant(), Money::yuan(50).toVariant()});
        db.run("INSERT INTO UAddMeony (CID, theNum, AMoney, ZMoney, theDel) "
               "SELECT CID, 'CZ1', ?, ?, '否' FROM BCustom WHERE CNum = 'HY78'",
               {Money::yuan(40).toVariant(), Money::yuan(10).toVariant()});
        db.run("INSERT INTO UAList (theT, theNum, InMoney, OutMoney, SKID) VALUES ('UAddMeony', 'CZ1', ?, 0, 0)",
               {Money::yuan(40).toVariant()});
    }
    const QByteArray before = contentOf(database());
    r = florvane({"--home", home, "--check"});
    // Findings end the run with code 3. Here that is one line for the member whose balance
    // differs, with the recorded 100.00 and the explained 0.00, then a count line (1 个问题, one
    // problem).
    EXPECT_EQ(r.code, 3);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(lines[0].contains("HY77") && lines[0].contains("100.00") && lines[0].contains("0.00"))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("1 个问题")) << lines[1].toStdString();
    // --check only reads, so the database bytes are the same as before.
    EXPECT_EQ(contentOf(database()), before);
}

// A reprint from the command line gets the bytes a receipt printer would (the receipt, then the
// cut), with the document's store and the given work date, and changes nothing.
TEST_F(CommandLine, AReceiptIsWrittenAsItsPrinterBytesAndChangesNothing) {
    ASSERT_EQ(florvane({"--home", home, "--maintain"}).code, 0);
    {
        Db db = Db::openSqlite(database());
        // The store row is set to the fixture's name and address with every other contact field
        // empty, so the printed header matches the golden file. Exactly one row must change.
        ASSERT_EQ(db.run("UPDATE BDept SET DName = '花语', DAdd = ?, DPhone = '', DMob = '', DQQ = '', DWeb = '', "
                         "DMail = '', DWW = '', DMSN = '', DMemo = '' WHERE ID = 1",
                         {test::TenByteAddress}),
                  1);
        test::addReceiptDocuments(db);
    }
    const QByteArray before = contentOf(database());
    const QString raw = dir.filePath("receipt.bin");
    // These receipt arguments are reused below with a malformed work date.
    const QStringList receipt{"--home", home, "--receipt", "stored-value", "241205-003", "--raw", raw};
    Outcome r = florvane(receipt + QStringList{"--work-date", "2024-12-05"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The expected bytes are the golden receipt followed by the cut sequence and a zero byte. The
    // zero is appended as a separate char because a zero inside the literal would end it.
    QByteArray expected = contentOf(FLORVANE_SOURCE_DIR "/tests/print/golden/stored-value.bin") + "\x1d\x56\x42" + '\0';
    const QByteArray written = contentOf(raw);
    // The print time differs on every run. Its position is found through the fixture's time text
    // in the golden bytes, and the written bytes there must read as a valid HH:mm:ss time. They
    // are then spliced into the expected bytes, so every other byte compares exactly; indexOf
    // gives -1 when the text is absent, which the next assertion rejects.
    const qsizetype time = expected.indexOf(test::ReceiptTime.toLatin1());
    ASSERT_GT(time, 0);
    EXPECT_TRUE(QTime::fromString(QString::fromLatin1(written.mid(time, 8)), "HH:mm:ss").isValid());
    EXPECT_EQ(written, expected.replace(time, 8, written.mid(time, 8)));

    QFile::remove(raw);
    // An unknown number is refused with code 1 and named (单号 … 不存在, the number does not exist). A
    // kind the receipt option does not take, and a work date not written like 2024-12-05, both end
    // with code 2.
    r = florvane(QStringList{"--home", home, "--receipt", "order", "241205-004", "--raw", raw});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("单号 241205-004 不存在")) << r.err.toStdString();
    EXPECT_EQ(florvane({"--home", home, "--receipt", "bill", "241205-001", "--raw", raw}).code, 2);
    EXPECT_EQ(florvane(receipt + QStringList{"--work-date", "12/05/2024"}).code, 2);
    // None of the refused runs may leave a receipt file, and the database stays byte for byte the
    // same.
    EXPECT_FALSE(QFileInfo::exists(raw));
    EXPECT_EQ(contentOf(database()), before);
}

// A document written from the command line (an order document or a document sheet) reads as the
// shop prints it; a number of no live document and a wrong kind are refused; nothing in the
// database changes.
TEST_F(CommandLine, ADocumentIsWrittenAsPdfAndChangesNothing) {
    ASSERT_EQ(florvane({"--home", home, "--maintain"}).code, 0);
    {
        Db db = Db::openSqlite(database());
        test::addOrderDocuments(db);
        test::addReceiptDocuments(db);
    }
    const QByteArray before = contentOf(database());
    const QString pdf = dir.filePath("order.pdf");
    // Each case gives its arguments and its expected exit code. It also gives a text expected on
    // standard output when the code is 0 and on standard error otherwise, and, for a success, a
    // text that pdftotext must find in the written file.
    const struct {
        QStringList args;
        int code;
        const char* said;   // in the output (code 0) or the errors
        const char* inPdf;  // a text of the document written
    } cases[] = {
        {{"--print", "order-signoff", test::FullOrder, "--pdf", pdf}, 0, "订单签收单已写入", "花语签收单"},
        {{"--print", "delivery-list", "总店", "--pdf", pdf, "--work-date", "2024-12-05"}, 0, "全部送货单已写入", "吴敏"},
        {{"--print", "stored-value", "241205-003", "--pdf", pdf}, 0, "会员储值单已写入", "会员储值单"},
        {{"--print", "order-form", "D2412050005", "--pdf", pdf}, 1, "单号 D2412050005 不存在", ""},  // voided
        {{"--print", "order-form", "D2499999999", "--pdf", pdf}, 1, "单号 D2499999999 不存在", ""},
        {{"--print", "arrangement", "HY0002", "--pdf", pdf}, 1, "单号 HY0002 不存在", ""},  // voided
        {{"--print", "bill", test::FullOrder, "--pdf", pdf}, 2, "用法", ""},
        {{"--print", "order-form", test::FullOrder}, 2, "用法", ""},
    };
    // The file is removed before each run, so its existence afterwards proves that this run wrote
    // it; only successes may write one.
    for (const auto& c : cases) {
        QFile::remove(pdf);
        const Outcome r = florvane(QStringList{"--home", home} + c.args);
        // Labels every failure below with the arguments of the case that produced it.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_TRUE((c.code == 0 ? r.out : r.err).contains(QString::fromUtf8(c.said))) << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(QFileInfo::exists(pdf), c.code == 0);
        if (c.code != 0) continue;
        // The PDF's text is read with the external pdftotext tool writing to standard output
        // ("-"), so that tool must be installed where the tests run.
        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        ASSERT_TRUE(text.waitForFinished(30000));
        EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QString::fromUtf8(c.inPdf)));
    }
    EXPECT_EQ(contentOf(database()), before);
}

TEST_F(CommandLine, SetServerWritesOnlyAServerThatAnswers) {
    struct Case { const char* port; const char* named; };
    // Each port must be refused before anything is written: text that is not a number, 0, 65536
    // (above the largest TCP port, 65535), and port 1, where nothing answers. The error names the
    // bad value, or host:port for the closed port.
    const Case cases[] = {{"abc", "abc"}, {"0", "“0”"}, {"65536", "65536"}, {"1", "127.0.0.1:1"}};  // 1: closed
    for (const Case& c : cases) {
        // The password comes on standard input. It must never appear in the error, and no home
        // folder may be made.
        Outcome r = florvane({"--home", home, "--set-server", "127.0.0.1", c.port, "shop", "florist"}, "secret\n");
        EXPECT_NE(r.code, 0) << c.port;
        EXPECT_TRUE(r.err.contains(c.named)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("secret"));
        EXPECT_FALSE(QFileInfo::exists(home)) << "nothing written for port " << c.port;
    }
    QDir().mkpath(home);
    writeServerSettings(home, {"db.shop.lan", 5433, "chain", "florist", "@secret"});
    // With settings already in place, each failed attempt must leave the settings file byte for
    // byte as it was.
    const QByteArray before = contentOf(ini());
    for (const Case& c : cases) {
        florvane({"--home", home, "--set-server", "127.0.0.1", c.port, "shop", "florist"}, "secret\n");
        EXPECT_EQ(contentOf(ini()), before) << "kept byte for byte after port " << c.port;
    }
}

TEST_F(CommandLine, AnUnreachableServerIsNamedWithTheWayBackToTheLocalDatabase) {
    QDir().mkpath(home);
    // The settings point at port 1 on this machine, so the connection fails.
    writeServerSettings(home, {"127.0.0.1", 1, "chain", "florist", "secret"});
    Outcome r = shop(home);
    EXPECT_EQ(r.code, 1);
    // The refusal names the address and the --use-local way back, and never the password.
    EXPECT_TRUE(r.err.contains("127.0.0.1:1") && r.err.contains("--use-local")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("secret"));

    // --use-local removes the settings file, after which the shop starts on the local database and
    // reaches the log-in dialog.
    r = florvane({"--home", home, "--use-local"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ini()));
    r = shop(home);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("log-in dialog shown"));
}

TEST_F(CommandLine, DamagedFilesAreRefusedNamedAndKept) {
    // Each case damages one file in a home of its own, so a database made by one case cannot hide
    // a refusal in the next.
    struct Case { const char* what; QString file; QByteArray content; };
    const Case cases[] = {
        {"empty database", "/Data/db.ehb", ""},
        {"garbled settings", "/florvane.ini", QByteArray::fromHex("5b6461746162fffe0a00")},
        {"half-written settings", "/florvane.ini", "[database]\nengine=postgresql\nhost=\"db.sh"},
        {"emptied settings", "/florvane.ini", ""},
    };
    for (const Case& c : cases) {
        QTemporaryDir fresh;
        const QString h = fresh.path() + "/home";
        write(h + c.file, c.content);
        const Outcome r = shop(h);
        EXPECT_EQ(r.code, 1) << c.what;
        // The refusal must name the damaged file's full path and leave its bytes untouched. When
        // the settings are damaged, no local database may be made in their place.
        EXPECT_TRUE(r.err.contains(h + c.file)) << c.what << ": " << r.err.toStdString();
        EXPECT_EQ(contentOf(h + c.file), c.content) << c.what;
        if (c.file != "/Data/db.ehb") EXPECT_FALSE(QFileInfo::exists(h + "/Data/db.ehb")) << c.what;
    }
    // Settings that cannot be read at all (a folder in the file's place).
    QDir().mkpath(ini());
    // With a folder where the settings file should be, the start still ends with code 1 and names
    // that path.
    const Outcome r = shop(home);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(ini())) << r.err.toStdString();
}

TEST_F(CommandLine, AHeldLockNamesItsHostAndProcess) {
    QDir().mkpath(home);
    // The test process itself takes the lock on home, so the message must carry this machine's
    // host name and the test's own process id.
    SingleInstance running(home);
    ASSERT_TRUE(running.acquire());
    const Outcome r = shop(home);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Florvane 已经打开了！")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QSysInfo::machineHostName())) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::number(QCoreApplication::applicationPid()))) << r.err.toStdString();
    // Once the lock is released, the same home starts normally.
    running.release();
    EXPECT_EQ(shop(home).code, 0);
}

TEST_F(CommandLine, AfterAnUncleanStopADamagedDatabaseIsRefused) {
    ASSERT_EQ(florvane({"--home", home, "--maintain"}).code, 0);
    qint64 offset = 0;
    {
        Db db = Db::openSqlite(database());
        // SQLite numbers pages from 1, so the byte offset of BDept's root page is (rootpage - 1) ×
        // page_size. For example, root page 3 with 4096-byte pages starts at 8192.
        offset = (db.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'BDept'").toLongLong() - 1) *
                 db.scalar("PRAGMA page_size").toLongLong();
    }
    {
        // Twelve 0xff bytes are written over the start of that page, which is where its page
        // header lies.
        QFile f(database());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(offset));
        f.write(QByteArray(12, '\xff'));
    }
    write(home + "/florvane.running", "host=pc\npid=1\n");  // left by a run that was killed
    // The leftover run note marks an unclean stop, so this start checks the database and refuses
    // it, naming it as damaged (损坏).
    const Outcome r = shop(home);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("损坏") && r.err.contains(database())) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home + "/florvane.running")) << "the next start checks again";
}
