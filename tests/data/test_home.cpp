// The home folder's settings file and database file: values that round-trip every character,
// damaged files refused rather than read as "local SQLite", database files that are never
// silently replaced.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "data/home.h"
#include "support/test_db.h"
#include "support/text_literals.h"

using namespace fv;

namespace {

// Home owns a temporary folder that is deleted at the end of its scope, and keeps an absolute path
// to it with a trailing slash, which is how the home functions take it.
struct Home {
    QTemporaryDir dir;
    QString path = QDir(dir.path()).absolutePath() + "/";
    // An ASSERT failure here returns only from this helper, not from the calling test.
    void writeSettings(const QByteArray& text) const {
        QFile f(settingsFile(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // An unreadable or missing file reads as "(none)", so a before/after comparison still notices
    // when the file disappears.
    QByteArray settings() const {
        QFile f(settingsFile(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
};

}  // namespace

// Every awkward password must survive writeServerSettings and readDatabaseConfig unchanged. The
// list covers quotes, backslashes, '=', ';', '#', brackets, '%', '@' forms, surrounding spaces,
// non-ASCII text and the empty string. Host, database and user carry such characters too.
TEST(HomeSettings, AwkwardValuesComeBackUnchanged) {
    const QString passwords[] = {
        "@Variant(abc)", "@ByteArray(x)", "@", "  spaces at both ends  ", "\"quoted\"", "'single'",
        "back\\slash\\", "a=b=c", "semi;colon", "#hash", "; comment-like", "[database]", "%41%", "\\\"mixed\\\"",
        test::text(u"花店密码"), test::text(u"emoji \U0001F490"), "",
    };
    Home home;
    for (const QString& password : passwords) {
        const ServerSettings s{test::text(u"db.花店.lan"), 5433, "chain =;#", "@user ", password};
        writeServerSettings(home.path, s);
        const DatabaseConfig c = readDatabaseConfig(home.path);
        EXPECT_TRUE(c.postgres);
        EXPECT_EQ(c.server.password, password);
        EXPECT_EQ(c.server.host, s.host);
        EXPECT_EQ(c.server.database, s.database);
        EXPECT_EQ(c.server.user, s.user);
        EXPECT_EQ(c.server.port, 5433);
    }
}

TEST(HomeSettings, EarlierFilesStayReadable) {
    Home home;
    home.writeSettings("[database]\nengine=postgresql\nhost=\"db.shop.lan\"\nport=5433\nname=\"chain\"\n"
                       "user=\"florist\"\npassword=\"p\\\"a=ss;wo\\\\rd\"\n");
    const DatabaseConfig c = readDatabaseConfig(home.path);
    EXPECT_TRUE(c.postgres);
    EXPECT_EQ(c.server.password, "p\"a=ss;wo\\rd");
}

// Only a missing file or engine=sqlite means the local database. Every damaged text below must
// throw DbError, and the message must name the settings file path.
TEST(HomeSettings, OnlyAMissingFileOrAnExplicitSqliteMeansTheLocalDatabase) {
    Home home;
    EXPECT_FALSE(readDatabaseConfig(home.path).postgres);
    home.writeSettings("[database]\nengine=sqlite\n");
    EXPECT_FALSE(readDatabaseConfig(home.path).postgres);

    const QByteArray full = "[database]\nengine=postgresql\nhost=\"h\"\nport=5432\nname=\"d\"\nuser=\"u\"\npassword=\"p\"\n";
    const QByteArray damaged[] = {
        "",                                // emptied
        "\n\n",                            // blanks only
        full.left(full.indexOf("port")),   // cut off after the host
        full.left(full.size() - 3),        // cut inside the password: no closing quote
        "[other]\nengine=sqlite\n",        // no database section
        "[database]\nhost=\"h\"\n",        // no engine
        "[database]\nengine=oracle\n",     // unknown engine
        QByteArray(full).replace("port=5432", "port=abc"),
        QByteArray(full).replace("port=5432", "port=0"),
        QByteArray(full).replace("host=\"h\"", "host=h"),  // unquoted text value
        QByteArray(full).replace("user=\"u\"", "user=\"\""),
        full + "host=\"again\"\n",           // a key twice
        QByteArray::fromHex("00fffe2067617262616765800a"),  // not text
        "just some words\n",
    };
    // ADD_FAILURE is reached only when reading did not throw.
    for (const QByteArray& text : damaged) {
        home.writeSettings(text);
        try {
            readDatabaseConfig(home.path);
            ADD_FAILURE() << "accepted: " << text.toStdString();
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(settingsFile(home.path))) << e.what();
        }
    }
    // A settings file that cannot be read (here a folder in its place) is refused too.
    QFile::remove(settingsFile(home.path));
    QDir().mkdir(settingsFile(home.path));
    EXPECT_THROW(readDatabaseConfig(home.path), DbError);
}

// Each refused server throws DbError and leaves the file byte-for-byte as it was. The refusals are
// a line break or NUL, an empty host, database or user, port 0 or 70000, and a host with a space.
// removeServerSettings reports true only when there was a server to remove.
TEST(HomeSettings, ARefusedServerLeavesTheFileUntouched) {
    Home home;
    writeServerSettings(home.path, {"db.shop.lan", 5433, "chain", "florist", "secret"});
    const QByteArray before = home.settings();
    const ServerSettings refused[] = {
        {"h", 5432, "d", "u", "line\nbreak"}, {"h\n", 5432, "d", "u", "p"}, {"", 5432, "d", "u", "p"},
        {"h", 0, "d", "u", "p"},              {"h", 70000, "d", "u", "p"},  {"h", 5432, "", "u", "p"},
        {"h", 5432, "d", "", "p"},            {"a host", 5432, "d", "u", "p"}, {"h", 5432, "d", "u", QString(QChar(0))},
    };
    for (const ServerSettings& s : refused) {
        EXPECT_THROW(writeServerSettings(home.path, s), DbError) << s.host.toStdString() << ":" << s.port;
        EXPECT_EQ(home.settings(), before);
    }
    EXPECT_EQ(QDir(home.path).entryList(QDir::Files), QStringList{"florvane.ini"}) << "no temporary file left";
    EXPECT_TRUE(removeServerSettings(home.path));
    EXPECT_FALSE(readDatabaseConfig(home.path).postgres);
    EXPECT_FALSE(removeServerSettings(home.path));
}

// The last user is kept in the [local] section: setting or removing a server keeps it, a file
// written only for it names the local database, and a damaged file is left for its owner to mend.
TEST(HomeSettings, TheLastUserOutlivesServerSettings) {
    Home home;
    EXPECT_EQ(readLastUser(home.path), "");
    // Writing a last user when no file exists creates one that still names the local database, and
    // it holds no server to remove.
    ASSERT_TRUE(writeLastUser(home.path, test::text(u"张三 [local]")));
    EXPECT_FALSE(readDatabaseConfig(home.path).postgres);
    EXPECT_FALSE(removeServerSettings(home.path)) << "no server was set";

    writeServerSettings(home.path, {"db.shop.lan", 5433, "chain", "florist", "secret"});
    ASSERT_TRUE(writeLastUser(home.path, test::text(u"李四")));
    EXPECT_EQ(readDatabaseConfig(home.path).server.password, "secret");
    writeServerSettings(home.path, {"db2.shop.lan", 5432, "chain", "florist", "secret"});
    EXPECT_EQ(readLastUser(home.path), test::text(u"李四"));
    EXPECT_EQ(readDatabaseConfig(home.path).server.host, "db2.shop.lan");

    EXPECT_TRUE(removeServerSettings(home.path));
    EXPECT_FALSE(readDatabaseConfig(home.path).postgres);
    EXPECT_EQ(readLastUser(home.path), test::text(u"李四"));

    // A database section with only an engine is damaged: writeLastUser reports false, leaves the
    // bytes untouched, and no last user can be read from it.
    home.writeSettings("[database]\nengine=postgresql\n");
    EXPECT_FALSE(writeLastUser(home.path, "root"));
    EXPECT_EQ(home.settings(), "[database]\nengine=postgresql\n");
    EXPECT_EQ(readLastUser(home.path), "");
}

// Only plain digits from 1 to 65535 are accepted; leading zeros are allowed ("05432" gives 5432),
// while signs, spaces, exponents, letters and overflowing numbers are refused.
TEST(HomeSettings, PortsAreDigitsFrom1To65535) {
    for (const char* bad : {"", "abc", "0", "65536", "-1", "+5", " 5432", "5432 ", "54a", "99999999999", "5e3"})
        EXPECT_FALSE(parsePort(bad).has_value()) << bad;
    EXPECT_EQ(parsePort("1"), 1);
    EXPECT_EQ(parsePort("05432"), 5432);
    EXPECT_EQ(parsePort("65535"), 65535);
}

// For an empty file and a text file, openSqlite throws DbError naming the file, and the content is
// still there afterwards. A folder in the file's place, or a link into a missing folder, is
// refused too; the link is kept and its target folder is not created.
TEST(HomeDatabase, AFileThatIsNotADatabaseIsRefusedNamedAndLeftAlone) {
    Home home;
    const QString file = home.path + "db.ehb";
    struct Case { const char* what; QByteArray content; };
    const Case cases[] = {{"empty", ""}, {"text", "not a database at all"}};
    for (const Case& c : cases) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        try {
            Db::openSqlite(file);
            ADD_FAILURE() << c.what << " file opened";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(file)) << e.what();
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.content) << c.what;
        f.close();
        QFile::remove(file);
    }
    QDir().mkdir(file);  // unreadable as a file
    EXPECT_THROW(Db::openSqlite(file), DbError);
    QDir().rmdir(file);
    // A link to a drive that is not connected.
    ASSERT_TRUE(QFile::link(home.path + "not-mounted/db.ehb", file));
    EXPECT_THROW(Db::openSqlite(file), DbError);
    EXPECT_TRUE(QFileInfo(file).isSymLink()) << "the link is kept";
    EXPECT_FALSE(QFileInfo::exists(home.path + "not-mounted"));
}

TEST(HomeDatabase, ANewFileIsACompleteEmptyDatabase) {
    Home home;
    const QString file = home.path + "Data/db.ehb";
    {
        // The inner scope closes the database before the file is read back.
        Db db = openHomeDatabase(home.path);
        EXPECT_TRUE(db.tables().isEmpty());
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first 16 bytes are SQLite's file header, so the new file is already a valid database
    // before any table exists.
    EXPECT_EQ(f.read(16), QByteArray("SQLite format 3\0", 16)) << "never a 0-byte file, even before the first table";
    // Only db.ehb is left in Data, with no other file beside it.
    EXPECT_EQ(QDir(home.path + "Data").entryList(QDir::Files), QStringList{"db.ehb"});
    EXPECT_NO_THROW(Db::openSqlite(file)) << "and it opens again";
}
