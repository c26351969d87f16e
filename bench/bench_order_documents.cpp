// Order documents from a shop of 200,000 orders (about one in 200 still to deliver):
// - an A4 order document (the order sign-off sheet of a 12-line order) from its number to a
//   written PDF file, as `florvane --print` and the order save's preview read it. Target: under
//   200 ms. Counter: pages.
// - the delivery list of the 500 undelivered orders of a store that the list's criteria (a range of
//   delivery dates) take, read, paginated and rendered page by page, as the preview does before it
//   shows. Target: under 2 s. Counters: orders, pages.
#include <QBuffer>
#include <QDir>
#include <QPdfWriter>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include "data/transaction.h"
#include "print/delivery_documents.h"
#include "print/order_documents.h"
#include "support/large_db.h"

using namespace fv;

namespace {

constexpr int kOrders = 200000;
constexpr int kLines = 12;
constexpr int kListed = 500;
const QDate Day(2024, 12, 5);

struct Shop {
    Db db;
    QString number;                   // the newest live order, with its lines
    print::DeliveryListCriteria list;  // the store's 500 newest undelivered orders by delivery date
};

// The undelivered orders get recipients, areas, addresses and messages; the newest live order
// gets the order document's fields and twelve lines.
Shop& shop() {
    static Shop* made = [] {
        auto* s = new Shop{bench::newShopDatabase(QDir(bench::scratchFolder()).filePath("order_documents.ehb")), {}, {}};
        Db& db = s->db;
        bench::addShopOrders(db, kOrders, Day);
        Transaction tx(db);
        db.exec("UPDATE UOrder SET SArea = '城区' || (ID % 8), SName = '收花人' || ID, SSex = '女士', "
                "SPhone = '139' || (10000000 + ID), SAdd = '花园路' || ID || '号 3 单元 502 室', YTime = '下午', "
                "YLY = '生日快乐，天天开心，永远年轻' WHERE theState = '未送'");
        s->number = db.scalar("SELECT theNum FROM UOrder WHERE theDel = '否' ORDER BY ID DESC LIMIT 1").toString();
        db.exec("UPDATE UOrder SET DDType = '会员', CNum = 'HY2412000001', DName = '王小明', DPhone = '13800000001', "
                "SName = '李丽', SPhone = '13900000002', SArea = '东城', SAdd = '花园路1号', YDate = ?, YTime = '上午', "
                "YLY = '生日快乐', UName = '张三', theState = '未送' WHERE theNum = ?",
                {Day.toString("yyyy-MM-dd"), s->number});
        QSqlQuery line(db.handle());
        line.prepare("INSERT INTO UO_Bill (theNum, SNum, theName, theUnit, theCount, thePrice, theMoney, theBH, myBH) "
                     "VALUES (?, ?, ?, '束', ?, ?, ?, ?, ?)");
        for (int n = 1; n <= kLines; ++n) {
            for (const QVariant& v : QVariantList{s->number, QString("SP%1").arg(n), QString("红玫瑰花束礼盒%1").arg(n), n,
                                                  Money::yuan(128).toVariant(), (Money::yuan(128) * n).toVariant(),
                                                  QString::number(n), n})
                line.addBindValue(v);
            if (!line.exec()) throw DbError("UO_Bill: " + line.lastError().text());
        }
        tx.commit();
        const QString from = db.scalar("SELECT YDate FROM UOrder WHERE theState = '未送' AND theDel = '否' AND "
                                       "MDName = '总店' ORDER BY YDate DESC LIMIT 1 OFFSET ?",
                                       {kListed - 1})
                                 .toString();
        s->list = {.store = "总店", .deliveryDates = std::pair{QDate::fromString(from, "yyyy-MM-dd"), Day}};
        bench::atBenchmarksEnd([s] { delete s; });
        return s;
    }();
    return *made;
}

const print::PrintMoment Moment{QDateTime(Day, QTime(14, 30, 15)), Day};

void BM_OrderDocumentToPdf(benchmark::State& state) {
    Shop& s = shop();
    const print::PrintedKind* kind = print::printedKindNamed(print::OrderSignOffKind);
    const QString pdf = QDir(bench::scratchFolder()).filePath("order.pdf");
    size_t pages = 0;
    for (auto _ : state) {
        const auto doc = kind->read(s.db, s.number, Moment);
        if (!doc || !print::writePdf(*doc, pdf)) {
            state.SkipWithError("order document not written");
            break;
        }
        pages = print::paginate(*doc).size();
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_OrderDocumentToPdf)->Unit(benchmark::kMillisecond);

void BM_DeliveryListToPreview(benchmark::State& state) {
    Shop& s = shop();
    size_t orders = 0, pages = 0;
    for (auto _ : state) {
        const auto list = print::readDeliveryList(s.db, s.list);
        if (!list) {
            state.SkipWithError("store not found");
            break;
        }
        const print::Document doc = print::deliveryList(*list, Moment);
        QBuffer pagesOut;
        pagesOut.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pagesOut);
        if (!print::render(doc, writer)) {
            state.SkipWithError("list not rendered");
            break;
        }
        orders = list->rows.size();
        pages = print::paginate(doc).size();
    }
    state.counters["orders"] = double(orders);
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_DeliveryListToPreview)->Unit(benchmark::kMillisecond);

}  // namespace
