// Speed of the item finders on 100,000 materials and 50,000 arrangements with five bill lines
// each (a shop's catalogue after years: names of origin, colour and flower, one in twenty disabled,
// one in fifty deleted, three in ten without stock in the warehouse), on SQLite, and on PostgreSQL
// too when FLORVANE_BENCH_PG names a server ("host:port:user"; the rows go into a schema of their
// own, dropped at the end). Times are wall-clock: on PostgreSQL the work is the server's.
// - FinderFirstScreenful: a finder's model running its statement and holding its first batch of
//   rows, what the user waits for when the finder opens or searches again:
//     "花材 查找" (the bill grid: every live, enabled material),
//     "商品查找" on 花材 and on 花艺 (order mode: the stock rule for the order's warehouse).
// - OrderLookup: order entry's whole lookup when the finder opens: one arrangement or one
//   material? (two rows of each search), then the finder's first screenful.
// Texts: a common 2-character name (5 % of the rows), a rare one (0.1 %), common and rare 2-letter
// initials, and a text found nowhere. Goal: under 50 ms each.
//
// A search reads the catalogue's index in the order it lists (category, name, ID), which holds
// the searched columns, so a common text fills the screen after a few hundred entries and a rare
// one costs one pass over the index; the stock rule is a test per row kept. The plan is in each
// label (SQLite).
#include <QSqlQuery>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>

#include "data/money.h"
#include "data/schema/upgrade.h"
#include "data/text/pinyin.h"
#include "stock/item_search.h"
#include "stock/stock_lookup.h"
#include "support/large_db.h"
#include "ui/kit/query_model.h"

using namespace fv;
using stock::StockKind;

namespace {

constexpr int Materials = 100000;
constexpr int Arrangements = 50000;
constexpr int BillLines = 5;
const QString Warehouse = "总店仓库";

const QStringList MaterialTypes = {"主花", "辅花", "包装材料", "花篮", "花瓶", "花盆",
                                   "花器", "玩具", "绢花", "蛋糕", "巧克力"};
const QStringList ArrangementTypes = {"花束", "花篮", "礼篮", "果篮", "绿植", "瓶插花"};
const QStringList Origins = {"云南", "进口", "荷兰", "本地", "昆明"};
const QStringList Colours = {"红", "白", "粉", "黄", "紫", "蓝", "橙", "绿", "香槟", "彩色"};
// Twenty flowers, one name in twenty each; the rare flower replaces one name in a thousand.
const QStringList Flowers = {"玫瑰", "百合", "康乃馨", "郁金香", "满天星", "向日葵", "绣球",
                             "尤加利", "桔梗", "非洲菊", "马蹄莲", "芍药", "兰花", "雏菊",
                             "勿忘我", "小苍兰", "鹤望兰", "银叶菊", "情人草", "紫罗兰"};
const QString RareFlower = "帝王花";
const QStringList Stems = {"9枝", "11枝", "19枝", "33枝", "52枝", "99枝"};
const QStringList Styles = {"花束", "花篮", "礼盒", "瓶插"};

QString flower(int i) { return i % 1000 == 999 ? RareFlower : Flowers[i % Flowers.size()]; }

// Inserts rows of `columns` in statements of many rows each, so that a server is not asked once
// per row.
class BatchInsert {
public:
    BatchInsert(Db& db, QString table, QStringList columns)
        : db_(db), table_(std::move(table)), columns_(std::move(columns)) {}
    ~BatchInsert() { flush(); }
    void add(const QVariantList& row) {
        values_ += row;
        if (++rows_ == 400) flush();
    }
    void flush() {
        if (rows_ == 0) return;
        const QString one = "(" + QStringList(columns_.size(), "?").join(", ") + ")";
        db_.exec("INSERT INTO " + table_ + " (" + columns_.join(", ") + ") VALUES " +
                     QStringList(rows_, one).join(", "),
                 values_);
        values_.clear();
        rows_ = 0;
    }

private:
    Db& db_;
    QString table_;
    QStringList columns_;
    QVariantList values_;
    int rows_ = 0;
};

// Spread over the rows independently of the names: one in twenty disabled, one in fifty deleted,
// three in ten without stock in the warehouse.
int spread(int i, int salt) {
    quint32 x = quint32(i) * 2654435761u ^ quint32(salt) * 0x85ebca6bu;
    x ^= x >> 13;
    x *= 0xc2b2ae35u;
    x ^= x >> 16;
    return int(x % 1000);
}
QString state(int i) { return spread(i, 1) < 50 ? "停用" : "启用"; }
QString deleted(int i) { return spread(i, 2) < 20 ? "是" : "否"; }
int stock(int i) { return spread(i, 3) < 300 ? 0 : 1 + spread(i, 4) % 40; }

void addCatalogue(Db& db) {
    Transaction tx(db);
    {
        BatchInsert hc(db, "BHC",
                       {"ID", "theNum", "theType", "theName", "thePY", "theUnit", "theJJ", "theFJ", "Remark", "theDel",
                        "theDate", "theState", "theXS"});
        BatchInsert hckc(db, "HCKC", {"HCID", "HCCount", "HName"});
        for (int i = 0; i < Materials; ++i) {
            const QString name = Origins[i / 7 % Origins.size()] + Colours[i / 3 % Colours.size()] + flower(i) +
                                 QString::number(i / 200 % 100);
            hc.add({i + 1, QString("1%1").arg(i + 1, 9, 10, QChar('0')), MaterialTypes[i % MaterialTypes.size()], name,
                    text::pinyinInitials(name).left(20), "枝", Money::fen(100 + i % 900).toVariant(),
                    Money::fen(300 + i % 2000).toVariant(), i % 9 == 0 ? "A级" : "", deleted(i), "2026-12-01",
                    state(i), 0});
            hckc.add({i + 1, stock(i), Warehouse});
        }
    }
    {
        BatchInsert sp(db, "BSP",
                       {"ID", "theDate", "theNum", "theType", "theName", "theUnit", "theMoney", "theJJ", "Remark",
                        "thePY", "MDName", "UName", "theDel", "theXS", "theCount", "theState", "theCK", "theKC",
                        "theHY", "theHYS"});
        BatchInsert bill(db, "SPList", {"theNum", "HCID", "HCCount", "HCPrice", "Remark", "theBH"});
        BatchInsert spkc(db, "SPKC", {"SPID", "SPCount", "WName"});
        for (int i = 0; i < Arrangements; ++i) {
            const QString name = Stems[i / 5 % Stems.size()] + Colours[i / 3 % Colours.size()] + flower(i) +
                                 Styles[i / 11 % Styles.size()];
            const QString code = QString("2%1").arg(i + 1, 9, 10, QChar('0'));
            sp.add({i + 1, "2026-12-01", code, ArrangementTypes[i % ArrangementTypes.size()], name, "束",
                    Money::yuan(88 + i % 300).toVariant(), Money::yuan(30 + i % 100).toVariant(), "",
                    text::pinyinInitials(name).left(20),
                    "总店", "系统管理员", deleted(i), "否", 0, state(i), "", "", "", "小李"});
            for (int line = 0; line < BillLines; ++line)
                bill.add({code, (i * 7 + line * 13) % Materials + 1, 1 + line, Money::fen(250).toVariant(), "",
                          line + 1});
            spkc.add({i + 1, stock(i), Warehouse});
        }
    }
    tx.commit();
}

// The catalogue on one engine: 0 SQLite, 1 PostgreSQL.
Db& catalogueDatabase(int engine) {
    static std::unique_ptr<Db> sqlite, postgres;
    static QString schema;
    std::unique_ptr<Db>& db = engine == 0 ? sqlite : postgres;
    if (!db) {
        if (engine == 0) {
            db = std::make_unique<Db>(bench::newShopDatabase(bench::scratchFolder() + "/item_finder.ehb"));
        } else {
            db = std::make_unique<Db>(Db::openPostgres(*bench::benchServer()));
            schema = "bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
            db->exec("CREATE SCHEMA " + schema);
            db->exec("SET search_path TO " + schema);
            schema::ensureSchema(*db);
            std::atexit([] {
                postgres->exec("DROP SCHEMA " + schema + " CASCADE");
                postgres.reset();
            });
        }
        addCatalogue(*db);
        if (engine == 1) db->exec("ANALYZE");
    }
    return *db;
}

struct Text {
    const char* what;
    QString typed;
};
const QList<Text> Texts = {
    {"2-character name", "玫瑰"},
    {"rare 2-character name", "帝王"},
    {"initials", "hm"},  // 红玫瑰 and others
    {"rare initials", "dw"},
    {"found nowhere", "无此"},
};

enum Finder { FindMaterial, FindItemMaterials, FindItemArrangements };
const char* const FinderNames[] = {"花材 查找", "商品查找 花材", "商品查找 花艺"};

stock::ItemSearch search(const QString& typed, StockKind kind, bool stockRule) {
    return {typed, {}, stockRule ? stock::positiveStockCondition(kind, Warehouse, "True", "False") : SqlFragment{}};
}

PagedSelect statement(Finder finder, const QString& typed) {
    switch (finder) {
    case FindMaterial: return stock::materialSearch(search(typed, StockKind::Material, false), stock::ShownPrice::Cost);
    case FindItemMaterials:
        return stock::orderItemSearch(StockKind::Material, search(typed, StockKind::Material, true));
    case FindItemArrangements:
        return stock::orderItemSearch(StockKind::Arrangement, search(typed, StockKind::Arrangement, true));
    }
    return {};
}

QString plan(Db& db, const PagedSelect& list) {
    if (db.engine() != Engine::SQLite) return {};
    const SqlFragment s = KeysetPager(db.engine(), list).nextStatement(ui::QueryModel::BatchRows);
    QSqlQuery q = db.exec("EXPLAIN QUERY PLAN " + s.sql, s.values);
    QStringList steps;
    while (q.next()) steps << q.value(3).toString();
    return " (" + steps.join("; ") + ")";
}

void label(benchmark::State& state, Db& db, const QString& what, const PagedSelect& s, int rows) {
    state.SetLabel(QString("%1 %2, %3 \"%4\": %5 rows%6")
                       .arg(db.engineName(), what, Texts[state.range(1)].what, Texts[state.range(1)].typed)
                       .arg(rows)
                       .arg(plan(db, s))
                       .toStdString());
}

// range(0): the finder; range(1): the text; range(2): the engine.
void FinderFirstScreenful(benchmark::State& state) {
    Db& db = catalogueDatabase(int(state.range(2)));
    const auto finder = Finder(state.range(0));
    const QString typed = Texts[state.range(1)].typed;
    ui::QueryModel model(nullptr);
    for (auto _ : state) {
        model.runList(db, statement(finder, typed));
        benchmark::DoNotOptimize(model.rowCount());
    }
    label(state, db, FinderNames[finder], statement(finder, typed), model.rowCount());
}

// range(0): the text; range(1): the engine.
void OrderLookup(benchmark::State& state) {
    Db& db = catalogueDatabase(int(state.range(1)));
    const QString typed = Texts[state.range(0)].typed;
    ui::QueryModel model(nullptr);
    for (auto _ : state) {
        const int arrangements =
            stock::searchMatches(db, statement(FindItemArrangements, typed)).found;
        const int materials = stock::searchMatches(db, statement(FindItemMaterials, typed)).found;
        model.runList(db, statement(arrangements == 0 && materials > 0 ? FindItemMaterials : FindItemArrangements, typed));
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetLabel(QString("%1 %2 \"%3\": %4 rows")
                       .arg(db.engineName(), Texts[state.range(0)].what, typed)
                       .arg(model.rowCount())
                       .toStdString());
}

int engines() { return bench::benchServer() ? 2 : 1; }

void finderCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"finder", "text", "engine"})->Unit(benchmark::kMillisecond)->UseRealTime();
    for (int e = 0; e < engines(); ++e)
        for (int f = FindMaterial; f <= FindItemArrangements; ++f)
            for (int t = 0; t < Texts.size(); ++t) b->Args({f, t, e});
}
void lookupCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"text", "engine"})->Unit(benchmark::kMillisecond)->UseRealTime();
    for (int e = 0; e < engines(); ++e)
        for (int t = 0; t < Texts.size(); ++t) b->Args({t, e});
}
BENCHMARK(FinderFirstScreenful)->Apply(finderCases);
BENCHMARK(OrderLookup)->Apply(lookupCases);

}  // namespace
