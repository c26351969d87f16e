/*
 * Builds large SQLite benchmark databases in the temporary folder and keeps each one between runs.
 * Each shop file is built under a ".part" name with journaling off, analysed, switched to WAL and
 * then renamed, so only a finished build ever has the final name. Each generator fills its tables
 * through prepared statements or INSERT … SELECT inside one transaction, and its values are
 * derived from the row index (or a seeded generator), so the same arguments give the same rows.
 * Some generators read rows written by earlier ones, so their call order matters. A cleanup
 * registry runs closing work, last added first, before the application object ends.
 */
#include "support/large_db.h"

#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "data/scratch_server.h"
#include <algorithm>
#include <random>
#include <vector>

#include "data/money.h"
#include "data/phone_digits.h"
#include "data/schema/upgrade.h"
#include "data/text/pinyin.h"
#include "funds/posting_kinds.h"

namespace fv::bench {

std::optional<ServerSettings> benchServer() {
    return scratchServer("FLORVANE_BENCH_PG");
}


QString scratchFolder() {
    // The static directory is created on the first call and lasts until static destruction, so
    // every call returns the same path. QTemporaryDir replaces the XXXXXX with random characters
    // and removes the folder when it is destroyed.
    static QTemporaryDir dir(QDir::tempPath() + "/florvane-bench-XXXXXX");
    return dir.path();
}

namespace {
// A function-local static is constructed on first use, so a cleanup can be registered from any
// point, even during another static's initialisation.
std::vector<std::function<void()>>& cleanups() {
    static std::vector<std::function<void()>> all;
    return all;
}
}  // namespace

void atBenchmarksEnd(std::function<void()> cleanup) { cleanups().push_back(std::move(cleanup)); }

// Each cleanup is moved out and popped before it runs, so a cleanup that registers another one
// does not disturb the loop, and the new one still runs before the loop ends.
void runBenchmarksEnd() {
    while (!cleanups().empty()) {
        const std::function<void()> cleanup = std::move(cleanups().back());
        cleanups().pop_back();
        cleanup();
    }
}

// Any existing file is removed first, so ensureSchema always starts from an empty database.
Db newShopDatabase(const QString& file) {
    QFile::remove(file);
    Db db = Db::openSqlite(file);
    schema::ensureSchema(db);
    return db;
}

// An existing file is returned as it is, whatever `steps` are passed, so changing the steps needs
// a new name or a deleted file.
QString generatedShopFile(const QString& name, const std::vector<GenerationStep>& steps) {
    const QString file = QDir::tempPath() + "/" + name;
    if (QFile::exists(file)) return file;
    const QString part = file + ".part";
    {
        // The block closes the database before the rename.
        Db db = newShopDatabase(part);
        // Journaling and syncing are off only for the build: a crash leaves just the ".part" file,
        // which the next build removes and rebuilds.
        db.exec("PRAGMA journal_mode = OFF");
        db.exec("PRAGMA synchronous = OFF");
        // In SQLite a negative cache_size is in KiB, so this asks for a cache of about 1 GB.
        db.exec("PRAGMA cache_size = -1000000");
        QElapsedTimer timer;
        timer.start();
        for (const GenerationStep& step : steps) {
            const qint64 t0 = timer.elapsed();
            step.work(db);
            std::fprintf(stderr, "  %s: %.1f s\n", step.what, (timer.elapsed() - t0) / 1000.0);
        }
        // The statistics are gathered once, so benchmark queries are planned with figures that
        // match the generated data.
        db.exec("ANALYZE");
        // WAL is set before the close, so the finished file is opened in WAL mode.
        db.exec("PRAGMA journal_mode = WAL");
    }
    // The rename fails when `file` already exists, for example when another process finished the
    // same build first.
    if (!QFile::rename(part, file)) throw DbError("cannot keep the generated file " + file);
    return file;
}

// Each row's date and counter come from its index. With total 1000 and onDay 200, earlier is 800.
// Rows 0–399 fall on day−1 with counters 1–400, rows 400–799 fall on day−2, and rows 800–999 fall
// on `day` with counters 1–200. theNum is the yyMMdd of the date followed by the counter padded to
// five digits, so it is unique per date. MHJ is 1000000 + i.
void addOrders(Db& db, int total, int onDay, const QDate& day) {
    Transaction tx(db);
    QSqlQuery q(db.handle());
    q.prepare("INSERT INTO UOrder (theDate, myDate, theNum, MDName, theState, theDel, MHJ) "
              "VALUES (?, ?, ?, '总店', '已送', '否', ?)");
    const int earlier = total - onDay;
    const int perDay = 400;
    for (int i = 0; i < total; ++i) {
        const bool today = i >= earlier;
        const QDate d = today ? day : day.addDays(-1 - i / perDay);
        const int counter = today ? i - earlier + 1 : i % perDay + 1;
        const QString date = d.toString("yyyy-MM-dd");
        q.addBindValue(date);
        q.addBindValue(date);
        q.addBindValue(d.toString("yyMMdd") + QString::number(counter).rightJustified(5, u'0'));
        q.addBindValue(qlonglong(1000000 + i));
        if (!q.exec()) throw DbError("cannot generate orders");
    }
    tx.commit();
}

// Every value is derived from the index i, with no randomness. Rows 0–399 are dated `day` itself,
// rows 400–799 the day before, and so on.
void addShopOrders(Db& db, int total, const QDate& day) {
    const QString staff[] = {"小王", "小李", "小张", "小赵", "小陈", "小周"};
    Transaction tx(db);
    QSqlQuery q(db.handle());
    q.prepare("INSERT INTO UOrder (theDate, myDate, theNum, MDName, theState, theDel, MHJ, MYE, MSJ, theHQ, YDate, "
              "DDType, CID, DName, UName, AName, PSName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const int perDay = 400;
    for (int i = 0; i < total; ++i) {
        const QDate d = day.addDays(-i / perDay);
        const QString date = d.toString("yyyy-MM-dd");
        const bool pickUp = i % 7 == 0;
        // The later rules override the earlier ones. For i = 1 the state is 未送. For i = 602 it is
        // 未取. For i = 7 it stays 已取.
        QString state = pickUp ? "已取" : "已送";
        if (i % 200 == 1) state = "未送";
        if (i % 300 == 2) state = "未取";
        // amount runs from 2000000 to 2490000 in steps of 10000. owed is 500000 only when i % 60
        // == 7, and MSJ is always amount − owed.
        const qint64 amount = 2000000 + (i % 50) * 10000, owed = i % 60 == 7 ? 500000 : 0;
        const bool member = i % 4 == 0;
        q.addBindValue(date);
        q.addBindValue(date);
        q.addBindValue(d.toString("yyMMdd") + QString::number(i % perDay + 1).rightJustified(5, u'0'));
        q.addBindValue(i % 3 == 0 ? QStringLiteral("分店") : QStringLiteral("总店"));
        q.addBindValue(state);
        q.addBindValue(i % 100 == 5 ? QStringLiteral("是") : QStringLiteral("否"));
        q.addBindValue(qlonglong(amount));
        q.addBindValue(qlonglong(owed));
        q.addBindValue(qlonglong(amount - owed));
        q.addBindValue(i % 80 == 9 ? QStringLiteral("是") : QStringLiteral("否"));
        q.addBindValue(date);
        q.addBindValue(member ? QStringLiteral("会员") : QStringLiteral("散客"));
        // For i = 8, i/4 is 2, so CID is 7. Member CIDs run 1, 4, … 2998 and repeat after every
        // 4000 orders.
        q.addBindValue(member ? qlonglong(1 + (i / 4 % 1000) * 3) : qlonglong(0));  // members are every third person
        q.addBindValue(QStringLiteral("订花人%1").arg(i % 5000));
        // UName, AName and PSName take staff by i % 6, i / 6 % 6 and (i + 3) % 6. A pick-up binds
        // empty text for the delivery person.
        q.addBindValue(staff[i % 6]);
        q.addBindValue(staff[i / 6 % 6]);
        q.addBindValue(pickUp ? QString("") : staff[(i + 3) % 6]);
        if (!q.exec()) throw DbError("cannot generate orders");
    }
    tx.commit();
}

// Every order already in UOrder gets its details here, so addShopOrders must run first. The item
// number is (o.ID·7919 + k) % m + 1, always in 1 … m. For m = 100000, order ID 1, k = 0: the name
// is 花艺7920, theCount is 2, thePrice is 10000·12 = 120000, theMoney is 240000 and theJJ is 48000.
// ORDER BY o.ID, k.k inserts the rows in order sequence.
void addShopOrderDetails(Db& db, int materials) {
    // The value is clamped to at least 1, so every "% m" in the SQL has a non-zero divisor.
    const QString m = QString::number(std::max(materials, 1));
    // The five INSERT … SELECT statements share one transaction, so a failure leaves none of them
    // applied.
    Transaction tx(db);
    // Three lines per order: an arrangement and two materials, of eight patterns; every line
    // issued on the order date, one in 500 returned.
    db.exec("INSERT INTO UO_Bill (theNum, theName, theUnit, theCount, thePrice, theMoney, Remark, theType, theID, "
            "theJJ, theHX, theBH, myBH, theMD, SNum, theTH, theCK, CKDate) "
            "SELECT o.theNum, CASE k.k WHEN 0 THEN '花艺' ELSE '花材' END || ((o.ID * 7919 + k.k) % " + m + " + 1), "
            "CASE k.k WHEN 0 THEN '束' ELSE '支' END, 1 + (o.ID + k.k) % 5, 10000 * (5 + (o.ID * 7 + k.k) % 30), "
            "(1 + (o.ID + k.k) % 5) * 10000 * (5 + (o.ID * 7 + k.k) % 30), '', "
            "CASE k.k WHEN 0 THEN '花艺' ELSE '花材' END, (o.ID * 7919 + k.k) % " + m + " + 1, "
            "4000 * (5 + (o.ID * 7 + k.k) % 30), "
            "CASE (o.ID + k.k) % 8 WHEN 0 THEN '玫瑰' WHEN 1 THEN '百合' WHEN 2 THEN '康乃馨' WHEN 3 THEN '郁金香' "
            "WHEN 4 THEN '向日葵' WHEN 5 THEN '满天星' WHEN 6 THEN '混搭' ELSE '绿植' END, "
            "CAST(k.k + 1 AS VARCHAR(10)), k.k + 1, o.MDName, CAST((o.ID * 7919 + k.k) % " + m + " + 1 AS VARCHAR(16)), "
            "CASE WHEN (o.ID + k.k) % 500 = 0 THEN '是' ELSE '否' END, '是', o.myDate "
            "FROM UOrder o CROSS JOIN (SELECT 0 AS k UNION ALL SELECT 1 UNION ALL SELECT 2) k ORDER BY o.ID, k.k");
    // Two consumption rows per order.
    db.exec("INSERT INTO UO_HC (theNum, HCID, theCount) "
            "SELECT o.theNum, (o.ID * 7919 + k.k * 104729) % " + m + " + 1, 1 + (o.ID + k.k) % 10 "
            "FROM UOrder o CROSS JOIN (SELECT 0 AS k UNION ALL SELECT 1) k ORDER BY o.ID, k.k");
    // A receipt of what each order received, in four methods.
    db.exec("INSERT INTO UO_SK (theNum, TNum, theType, theMoney, Remark, theDate, UName, theMD) "
            "SELECT theNum, '', CASE ID % 4 WHEN 0 THEN '现金' WHEN 1 THEN '银联卡' WHEN 2 THEN '支付宝' "
            "ELSE '会员卡' END, MSJ, '', myDate, '收银一', MDName FROM UOrder WHERE MSJ > 0 ORDER BY ID");
    // One owed order in seven written off.
    db.exec("INSERT INTO UOrder_Bad (theDate, theNum, CNum, CName, theMoney, Remark) "
            "SELECT myDate, theNum, '', DName, MYE, '' FROM UOrder WHERE MYE > 0 AND ID % 7 = 0 ORDER BY ID");
    // An expense for every 50 orders, of four types; one in 20 voided.
    db.exec("INSERT INTO UOut (theDate, myDate, theNum, OutType, theMX, theMoney, theSXF, theSum, ACName, Remark, "
            "InName, UName, MDName, theDel) "
            "SELECT myDate, myDate, 'Z' || CAST(ID AS VARCHAR(11)), CASE ID / 50 % 4 WHEN 0 THEN '房租' "
            "WHEN 1 THEN '水电' WHEN 2 THEN '工资' ELSE '广告' END, '', 10000 * (50 + ID % 500), 0, "
            "10000 * (50 + ID % 500), '现金', '', '系统管理员', UName, MDName, "
            "CASE WHEN ID % 1000 = 0 THEN '是' ELSE '否' END FROM UOrder WHERE ID % 50 = 0 ORDER BY ID");
    tx.commit();
}

// Rows are derived from i alone. The base year has 365 days, so an offset of 0–364 gives each
// month-day at most once and never 02-29.
void addPersons(Db& db, int n) {
    Transaction tx(db);
    QSqlQuery person(db.handle());
    person.prepare("INSERT INTO BCustom (CNum, CName, CPhone, CPhoneDigits, CBir, NLBir, theType, MDName, theDel) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QSqlQuery jn(db.handle());
    jn.prepare("INSERT INTO BC_JN (CID, JNBir, JNMemo, ONum) VALUES (?, ?, '', '')");
    const QDate yearStart(2001, 1, 1);
    for (int i = 0; i < n; ++i) {
        const bool noBirthday = i % 5 == 4;
        const QString bir = noBirthday ? QString() : yearStart.addDays((i * 7919) % 365).toString("MM-dd");
        // Lunar months run 1–12 and days 1–30. For example, i = 2 gives "03-03". Persons without a
        // birthday bind a null QString here.
        const QString lunarBir =
            noBirthday ? QString()
                       : QString("%1-%2").arg(i % 12 + 1, 2, 10, QChar('0')).arg((i * 31) % 30 + 1, 2, 10, QChar('0'));
        person.addBindValue(QString::number(100000 + i));
        person.addBindValue(QStringLiteral("客户%1").arg(i));
        // The same number string fills both CPhone and CPhoneDigits.
        person.addBindValue(QString::number(13800000000LL + i));
        person.addBindValue(QString::number(13800000000LL + i));
        person.addBindValue(bir);
        person.addBindValue(lunarBir);
        person.addBindValue(i % 3 == 0 ? QStringLiteral("会员") : i % 3 == 1 ? QStringLiteral("订花人") : QStringLiteral("收花人"));
        person.addBindValue(i % 2 == 0 ? QStringLiteral("总店") : QStringLiteral("分店"));
        person.addBindValue(i % 100 == 3 ? QStringLiteral("是") : QStringLiteral("否"));
        if (!person.exec()) throw DbError("cannot generate persons");
        if (i % 10 == 0) {
            // lastInsertId ties the anniversary to the person row just inserted.
            jn.addBindValue(person.lastInsertId());
            jn.addBindValue(yearStart.addDays((i * 104729) % 365).toString("MM-dd"));
            if (!jn.exec()) throw DbError("cannot generate anniversaries");
        }
    }
    tx.commit();
}

const QStringList& personSurnames() {
    // Splitting on an empty separator with SkipEmptyParts yields one entry per character. The list
    // is built once and shared.
    static const QStringList names =
        QString("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁"
                "任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武"
                "戴莫孔向汤")
            .split(QString(), Qt::SkipEmptyParts);
    return names;
}

const QStringList& personGivenNames() {
    static const QStringList names =
        QString("伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超霞平刚桂兰玲华红建文辉鹏飞玉萍燕婷晨宇浩然子轩梓涵欣怡佳琪"
                "雨萱思博嘉俊凯鑫诗梦晓峰云海波宁春丹慧颖琳雪婧倩蕾薇阳光成志新国庆永德福林森松柏青山水月星辰龙凤"
                "虎彬斌琦瑶琴璐露琼翠香莲菊梅荣贵安康乐天鸿毅诚睿哲翔宏鹤泽瀚逸清远锦瑞祥和美淑贤惠珍珠秋冬冰洁")
            .split(QString(), Qt::SkipEmptyParts);
    return names;
}

namespace {

// Draws an index of a list whose k-th entry is as common as 1 / (k + offset).
class CommonFirst {
public:
    // The running sums of the weights 1/(k + offset) are stored. A larger offset flattens the
    // head: with offset 3 the first weight is 1/3, against 1/4 for the next.
    CommonFirst(int size, double offset) {
        double total = 0;
        for (int k = 0; k < size; ++k) cumulative_.push_back(total += 1.0 / (k + offset));
    }
    // u is uniform over [0, total). lower_bound returns the first index whose running sum reaches
    // u. With weights 1, 0.5 and 0.333 (running sums 1, 1.5 and 1.833), u = 1.2 gives index 1.
    int operator()(std::mt19937& random) const {
        const double u = std::uniform_real_distribution<double>(0, cumulative_.back())(random);
        return int(std::lower_bound(cumulative_.begin(), cumulative_.end(), u) - cumulative_.begin());
    }

private:
    std::vector<double> cumulative_;
};

}  // namespace

// Every draw comes from one mt19937 in a fixed order, and some draws happen only for members.
// Reordering, adding or removing a draw shifts every later value, while the same `n` and `seed`
// reproduce the same rows.
void addShopPersons(Db& db, int n, const QDate& lastDay, unsigned seed) {
    const QStringList& surnames = personSurnames();
    const QStringList& given = personGivenNames();
    const CommonFirst surname(int(surnames.size()), 3), givenName(int(given.size()), 5);
    const QString kinds[] = {"会员", "订花人", "收花人"};
    const QString memberTypes[] = {"普通会员", "银卡会员", "金卡会员"};
    const char* mobilePrefixes[] = {"130", "131", "132", "133", "135", "136", "137", "138", "139",
                                    "150", "151", "152", "155", "156", "158", "159", "186", "187", "188", "189"};
    std::mt19937 random(seed);
    // These are per-month card counters keyed by yyMM. The second member who joined in a given
    // month gets a card ending in 00002.
    QHash<QString, int> cardsOfMonth;

    Transaction tx(db);
    QSqlQuery q(db.handle());
    // The 20 placeholders are bound positionally in column order. CArea, theJFType, thePass and
    // theLD are literals, so the addBindValue sequence below must match the remaining columns
    // exactly.
    q.prepare("INSERT INTO BCustom (CNum, CName, thePY, CSex, CPhone, CPhoneDigits, CArea, CAddress, CType, theType, "
              "theDate, UseDate, theZK, theJFType, theCount, theMoney, theJF, AMoney, MDName, theDel, thePass, theLD, "
              "CBir, NLBir) "
              "VALUES (?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, '', 0, ?, ?)");
    QSqlQuery anniversary(db.handle());
    anniversary.prepare("INSERT INTO BC_JN (CID, JNBir, JNMemo, ONum) VALUES (?, ?, '', '')");
    const QDate yearStart(2001, 1, 1);
    for (int i = 0; i < n; ++i) {
        QString name = surnames[surname(random)] + given[givenName(random)];
        // A second given-name character is added unless the draw is divisible by 3, so about two
        // names in three have three characters.
        if (random() % 3 != 0) name += given[givenName(random)];
        QString phone = mobilePrefixes[random() % std::size(mobilePrefixes)];
        // The eight random digits are zero-padded after the three-digit prefix, which always gives
        // 11 digits.
        phone += QString::number(random() % 100000000).rightJustified(8, u'0');
        const QString& kind = kinds[i % 3];
        const bool member = i % 3 == 0;
        const QDate joined = lastDay.addDays(-qint64(random() % 3650));
        QString card = "";  // a null text would bind as NULL
        if (member) {
            const QString month = joined.toString("yyMM");
            card = "HY" + month + QString::number(++cardsOfMonth[month]).rightJustified(5, u'0');
        }
        // Members get 0–39 purchases; everyone else gets 0 and consumes no draw.
        const qint64 count = member ? random() % 40 : 0;
        q.addBindValue(card);
        q.addBindValue(name);
        q.addBindValue(text::pinyinInitials(name));
        q.addBindValue(random() % 2 ? QStringLiteral("女士") : QStringLiteral("先生"));
        q.addBindValue(phone);
        q.addBindValue(phoneDigits(phone));
        q.addBindValue(QStringLiteral("幸福路%1号").arg(random() % 2000 + 1));
        q.addBindValue(member ? memberTypes[random() % 3] : QString(""));
        q.addBindValue(kind);
        q.addBindValue(joined.toString("yyyy-MM-dd"));
        // The last purchase on a day of the five years up to lastDay (not drawn: the other
        // columns stay as they were generated before).
        q.addBindValue(count ? lastDay.addDays(-qint64((i * 7919LL) % 1826)).toString("yyyy-MM-dd")
                             : QStringLiteral("1900-12-31"));
        q.addBindValue(member ? 95.0 : 100.0);
        q.addBindValue(count);
        // Both totals are 168 yuan per purchase. For count 3, theMoney is 504 yuan and theJF is
        // 504.0.
        q.addBindValue(Money::yuan(count * 168).toVariant());
        q.addBindValue(double(count * 168));
        q.addBindValue(Money::yuan(member ? qint64(random() % 500) : 0).toVariant());
        q.addBindValue(i % 2 == 0 ? QStringLiteral("总店") : QStringLiteral("分店"));
        q.addBindValue(i % 100 == 7 ? QStringLiteral("是") : QStringLiteral("否"));
        const bool noBirthday = i % 5 == 4;
        // The 64-bit multiply is needed because i·7919 passes the int range once i exceeds about
        // 271,000, for example at n = 1,000,000.
        q.addBindValue(noBirthday ? QString("") : yearStart.addDays((i * 7919LL) % 365).toString("MM-dd"));
        q.addBindValue(noBirthday ? QString("")
                                  : QString("%1-%2").arg(i % 12 + 1, 2, 10, QChar(u'0')).arg((i * 31) % 30 + 1, 2, 10, QChar(u'0')));
        if (!q.exec()) throw DbError("cannot generate persons");
        if (i % 5 == 0) {
            anniversary.addBindValue(q.lastInsertId());
            anniversary.addBindValue(yearStart.addDays((i * 104729LL) % 365).toString("MM-dd"));
            if (!anniversary.exec()) throw DbError("cannot generate anniversaries");
        }
    }
    tx.commit();
}

// Only the branch warehouse is inserted here. 总店仓库 is expected among the rows that
// newShopDatabase's schema setup writes.
void addStock(Db& db, int items) {
    Transaction tx(db);
    db.exec("INSERT INTO BWare (theName, MDName) VALUES (?, ?)", {"分店仓库", "分店"});
    QSqlQuery hc(db.handle());
    hc.prepare("INSERT INTO BHC (theNum, theName, theDel) VALUES (?, ?, '否')");
    QSqlQuery sp(db.handle());
    sp.prepare("INSERT INTO BSP (theNum, theName, theDel) VALUES (?, ?, '否')");
    QSqlQuery hckc(db.handle());
    hckc.prepare("INSERT INTO HCKC (HCID, HCCount, HName) VALUES (?, ?, ?)");
    QSqlQuery spkc(db.handle());
    spkc.prepare("INSERT INTO SPKC (SPID, SPCount, WName) VALUES (?, ?, ?)");
    for (int i = 0; i < items; ++i) {
        hc.addBindValue(QString::number(i));
        hc.addBindValue(QStringLiteral("花材%1").arg(i));
        sp.addBindValue(QString::number(i));
        sp.addBindValue(QStringLiteral("花艺%1").arg(i));
        if (!hc.exec() || !sp.exec()) throw DbError("cannot generate items");
        const QVariant hcId = hc.lastInsertId(), spId = sp.lastInsertId();
        // Both warehouse names have four characters, so the count depends on i alone. For i = 46,
        // (46 + 4) % 50 == 0, and both stock rows are −2.
        for (const QString ware : {"总店仓库", "分店仓库"}) {
            const int count = (i + ware.size()) % 50 == 0 ? -2 : 10;
            hckc.addBindValue(hcId);
            hckc.addBindValue(count);
            hckc.addBindValue(ware);
            spkc.addBindValue(spId);
            spkc.addBindValue(count);
            spkc.addBindValue(ware);
            if (!hckc.exec() || !spkc.exec()) throw DbError("cannot generate stock");
        }
    }
    tx.commit();
}

// This reads the catalogue written by addStock, so it must run after it. With no materials it
// returns before dividing by zero.
void addArrangementBills(Db& db, int parts) {
    const QStringList codes = db.column("SELECT theNum FROM BSP ORDER BY ID");
    const QStringList materials = db.column("SELECT ID FROM BHC ORDER BY ID");
    if (materials.isEmpty()) return;
    Transaction tx(db);
    QSqlQuery q(db.handle());
    q.prepare("INSERT INTO SPList (theNum, HCID, HCCount, HCPrice, Remark, theBH) VALUES (?, ?, ?, ?, '', ?)");
    for (qsizetype a = 0; a < codes.size(); ++a) {
        for (int p = 1; p <= parts; ++p) {
            q.addBindValue(codes[a]);
            // The offset is computed in qsizetype, so a · 7919 cannot overflow. Materials come
            // from the id list, so gaps in ids are handled.
            q.addBindValue(materials[(a * 7919 + p * 104729) % materials.size()].toLongLong());
            q.addBindValue(p);
            q.addBindValue(Money::fen(250).toVariant());
            q.addBindValue(p);
            if (!q.exec()) throw DbError("cannot generate bills of materials");
        }
    }
    tx.commit();
}

// The store insert is skipped when 分店 already exists, so repeated calls add no duplicate store.
void addStockQueryRows(Db& db, int materials, int arrangements, int warehouses) {
    Transaction tx(db);
    db.exec("INSERT INTO BStore (theName) SELECT '分店' WHERE NOT EXISTS (SELECT 1 FROM BStore WHERE theName = '分店')");
    for (int w = 1; w <= warehouses; ++w)
        db.exec("INSERT INTO BWare (theName, MDName) VALUES (?, ?)",
                {QStringLiteral("库房%1").arg(w, 2, 10, QChar('0')), w % 2 ? "总店" : "分店"});
    // n(i) counts 1 … the number of items.
    const QString numbers = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ";
    // %1 names the price column, %2 the code offset and %3 the name prefix. For i = 1 a material
    // has code 1240000001, category 分类1, theJJ 20000 and price 40000.
    const QString catalogue =
        " (theNum, theType, theName, thePY, theUnit, theJJ, theDel, theState, Remark, %1) "
        "SELECT '' || (%2 + i), '分类' || (i % 20), '%3' || i, '', '枝', (i % 50 + 1) * 10000, "
        "CASE WHEN i % 100 = 0 THEN '是' ELSE '否' END, '启用', '', (i % 50 + 1) * 20000 FROM n";
    db.exec(numbers + "INSERT INTO BHC" + catalogue.arg("theFJ", "1240000000", "花材"), {materials});
    db.exec(numbers + "INSERT INTO BSP" + catalogue.arg("theMoney", "2240000000", "花艺"), {arrangements});
    // The '%' of the LIKE pattern is followed by a quote, so arg leaves it untouched. Every
    // catalogue row, including earlier ones, is stocked in every warehouse whose name starts with
    // 库房.
    const QString stock = " SELECT c.ID, (c.ID * 7919 + w.ID) % 200 - 20, w.theName FROM %1 c CROSS JOIN BWare w "
                          "WHERE w.theName LIKE '库房%'";
    db.exec("INSERT INTO HCKC (HCID, HCCount, HName)" + stock.arg("BHC"));
    db.exec("INSERT INTO SPKC (SPID, SPCount, WName)" + stock.arg("BSP"));
    tx.commit();
}

// Each header is dated (r % 365) + 1 days before `lastDay`, with HSDate 31 days after it. For r =
// 0 the date is lastDay − 1 and HSDate is lastDay + 30. theHJ and theYJ are 10 yuan per line, so
// linesEach 3 gives 30 yuan.
void addRentals(Db& db, int rentals, int linesEach, int materials, qint64 customer, const QDate& lastDay) {
    static const char* const states[] = {"未摆", "已摆", "回收"};
    Transaction tx(db);
    QSqlQuery h(db.handle());
    h.prepare("INSERT INTO HC_BZ (theDate, theNum, CID, theHJ, theYJ, theZJ, ACName, WName, theJSR, Remark, theDel, "
              "theKC, UName, MDName, BZDate, HSDate, theState) "
              "VALUES (?, ?, ?, ?, ?, ?, '现金', '总店仓库', '小王', '', ?, ?, '收银一', '总店', ?, ?, ?)");
    QSqlQuery l(db.handle());
    l.prepare("INSERT INTO HC_BZ_List (theNum, HCID, HCCount, HCPrice, HCSum, Remark, theBH) VALUES (?, ?, 2, ?, ?, '', ?)");
    const Money price = Money::yuan(5), sum = Money::yuan(10);
    for (int r = 0; r < rentals; ++r) {
        const QString date = lastDay.addDays(-(r % 365) - 1).toString(Qt::ISODate);
        const QString number = "R" + QString::number(r);
        const QString state = states[r % 3];
        h.addBindValue(date);
        h.addBindValue(number);
        h.addBindValue(customer);
        h.addBindValue((sum * linesEach).toVariant());
        h.addBindValue((sum * linesEach).toVariant());
        h.addBindValue(Money::yuan(50).toVariant());
        h.addBindValue(r % 100 == 99 ? "是" : "否");
        // Only the placed state (r % 3 == 1) marks theKC 是.
        h.addBindValue(state == "已摆" ? "是" : "否");
        h.addBindValue(date);
        h.addBindValue(lastDay.addDays(30 - (r % 365)).toString(Qt::ISODate));
        h.addBindValue(state);
        if (!h.exec()) throw DbError("cannot generate rentals");
        for (int k = 1; k <= linesEach; ++k) {
            l.addBindValue(number);
            // Each line takes two units at 5 yuan, totalling 10 yuan. The material id always falls
            // in 1 … materials.
            l.addBindValue((qint64(r) * 7919 + k) % materials + 1);
            l.addBindValue(price.toVariant());
            l.addBindValue(sum.toVariant());
            l.addBindValue(k);
            if (!l.exec()) throw DbError("cannot generate rental lines");
        }
    }
    tx.commit();
}

// The width of 2 is a minimum, so index 99 gives "仓库100".
QString stockLedgerWarehouse(int index) { return QStringLiteral("仓库%1").arg(index + 1, 2, 10, QChar('0')); }

// Rows 0–9 stock item 1 in the ten warehouses, rows 10–19 item 2, and so on. For i = 1 the count
// is 7919 % 200 − 20 = 99.
void addStockLedger(Db& db, int rows) {
    Transaction tx(db);
    QSqlQuery q(db.handle());
    q.prepare("INSERT INTO HCKC (HCID, HCCount, HName) VALUES (?, ?, ?)");
    for (int i = 0; i < rows; ++i) {
        q.addBindValue(i / StockLedgerWarehouses + 1);
        q.addBindValue(int(qint64(i) * 7919 % 200) - 20);
        q.addBindValue(stockLedgerWarehouse(i % StockLedgerWarehouses));
        if (!q.exec()) throw DbError("cannot generate stock rows");
    }
    tx.commit();
}

void addMoneyLedger(Db& db, int rows, const QDate& lastDay) {
    using funds::PostingKind;
    // Twenty slots per round: ten order payments and one or two of every other kind.
    static const PostingKind roundOfKinds[20] = {
        PostingKind::OrderPayment,     PostingKind::OrderPayment,        PostingKind::OrderPayment,
        PostingKind::OrderPayment,     PostingKind::OrderPayment,        PostingKind::OrderPayment,
        PostingKind::OrderPayment,     PostingKind::OrderPayment,        PostingKind::OrderPayment,
        PostingKind::OrderPayment,     PostingKind::MaterialSale,        PostingKind::MaterialSale,
        PostingKind::ArrangementSale,  PostingKind::StoredValueTopUp,    PostingKind::PartnerReceipt,
        PostingKind::MaterialPurchase, PostingKind::ArrangementPurchase, PostingKind::PartnerPayment,
        PostingKind::Expense,          PostingKind::MaterialRental,
    };
    const QString methods[] = {"现金", "银联卡", "支付宝", "财付通", "会员卡"};
    const QString stores[] = {"总店", "分店", "东门店"};
    const QString handlers[] = {"小王", "小李", "小张", "小赵", "小陈", "小周"};
    const QString users[] = {"系统管理员", "收银一", "收银二", "店长"};
    const int days = 1095;
    // perDay is the rounded-up quotient. For 1,000,000 rows it is 914: row 0 is dated lastDay −
    // 1094, and the last row (999999 / 914 = 1094) lands on lastDay. Fewer rows than days give
    // perDay 1, and the rows end before lastDay.
    const int perDay = (rows + days - 1) / days;

    Transaction tx(db);
    QSqlQuery q(db.handle());
    q.prepare("INSERT INTO UAList (theDate, theName, InMoney, OutMoney, Remark, UName, MDName, theJSR, theT, theNum) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < rows; ++i) {
        const QDate d = lastDay.addDays(i / perDay - (days - 1));
        const int inDay = i % perDay;
        // Kinds cycle through the twenty slots within each day. When perDay is not a multiple of
        // 20, the day's last round is cut short.
        const PostingKind kind = roundOfKinds[inDay % 20];
        const funds::PostingKindInfo& info = funds::postingKind(kind);
        QString number;
        // Order-payment counters skip the other ten slots of each round. inDay 0–9 give 1–10, and
        // inDay 20–29 give 11–20, so each day's counters have no gaps. Other kinds carry their
        // round number, so the two material sales of one round share a number.
        if (kind == PostingKind::OrderPayment)
            number = d.toString("yyMMdd") + QString::number(inDay / 20 * 10 + inDay % 20 + 1).rightJustified(5, u'0');
        else if (kind == PostingKind::StoredValueTopUp)
            number = "HY" + d.toString("yyMM") + QString::number(i % 20000 + 1).rightJustified(5, u'0');
        else
            number = d.toString("yyMMdd") + "-" + QString::number(inDay / 20 + 1).rightJustified(3, u'0');
        const QString remark = kind == PostingKind::Expense ? funds::expenseSummary("管理费用", "水费", number)
                                                            : funds::summary(kind, number);
        // The amount is 10–999 units of Money::Scale, plus (i % 4) · 2500 raw.
        const Money amount = Money::fromRaw(qint64(10 + (i * 37) % 990) * Money::Scale + (i % 4) * 2500);
        const bool in = info.direction == funds::Direction::In;
        q.addBindValue(d.toString("yyyy-MM-dd"));
        // Order payments use all five methods; other kinds use only the first four.
        q.addBindValue(kind == PostingKind::OrderPayment ? methods[i % 5] : methods[i % 4]);
        // The amount goes on the posting kind's direction side, and the other side gets a zero
        // Money.
        q.addBindValue(in ? amount.toVariant() : Money().toVariant());
        q.addBindValue(in ? Money().toVariant() : amount.toVariant());
        q.addBindValue(remark);
        q.addBindValue(users[i % 4]);
        q.addBindValue(stores[i % 3]);
        q.addBindValue(handlers[i % 6]);
        q.addBindValue(info.documentKind);
        q.addBindValue(number);
        if (!q.exec()) throw DbError("cannot generate money ledger rows");
    }
    tx.commit();
}

namespace {

// The colons become underscores and name the cached files, so each size set gets files of its own.
QString sizesName() {
    const QString sizes = qEnvironmentVariable("FLORVANE_BENCH_SIZES");
    return sizes.isEmpty() ? QString("5000000_1000000_100000") : QString(sizes).replace(':', '_');
}

// The posting benchmark's shop, generated here when that benchmark has not made it yet.
QString postingShop() {
    // This uses the same build-as-".part"-then-rename pattern as generatedShopFile. The orders
    // come first, and the stock comes before the bills, because addArrangementBills and
    // addShopOrderDetails read the rows written before them.
    const QString file = QDir::tempPath() + "/florvane-bench-order-posting-" + sizesName() + ".ehb";
    if (QFile::exists(file)) return file;
    const QStringList n = sizesName().split('_');
    const QString part = file + ".part";
    {
        Db db = newShopDatabase(part);
        db.exec("PRAGMA journal_mode = OFF");
        db.exec("PRAGMA synchronous = OFF");
        addShopOrders(db, n[0].toInt(), QDate(2026, 12, 13));
        addShopPersons(db, n[1].toInt(), QDate(2026, 12, 13));
        addStock(db, n[2].toInt());
        addArrangementBills(db, 5);
        addShopOrderDetails(db, n[2].toInt());
        db.exec("ANALYZE");
        db.exec("PRAGMA journal_mode = WAL");
    }
    if (!QFile::rename(part, file)) throw DbError("cannot keep the generated file " + file);
    return file;
}

}  // namespace

QString largeShopCopy() {
    const QString file = QDir::tempPath() + "/florvane-bench-check-" + sizesName() + ".ehb";
    if (QFile::exists(file)) return file;
    const QString part = file + ".part";
    // QFile::copy refuses an existing destination, so any leftover part is removed first.
    QFile::remove(part);
    const QString source = postingShop();
    // The original is never opened: its write-ahead log, if any, is copied with it.
    QFile::remove(part + "-wal");
    if (!QFile::copy(source, part) || (QFile::exists(source + "-wal") && !QFile::copy(source + "-wal", part + "-wal")))
        throw DbError("cannot copy " + source);
    {
        // Brought to the current schema; the upgrade's own backup copy goes.
        Db db = Db::openSqlite(part, "large_shop_upgrade");
        // ensureSchema may write a backup before upgrading. That backup is deleted, so only the
        // upgraded copy stays.
        const schema::SchemaReport r = schema::ensureSchema(db);
        if (!r.backupFile.isEmpty()) QFile::remove(r.backupFile);
    }
    // The rename happens after the block closes the database, so an interrupted upgrade is never
    // kept under the final name.
    if (!QFile::rename(part, file)) throw DbError("cannot keep the copy " + file);
    return file;
}

}  // namespace fv::bench
