/*
 * Reads benchmark options from "--name=value" arguments and builds the slow-link shop once per
 * process. The function-local static in `slowShop` starts the server behind the link, creates the
 * schema, generates the shop, adds a supplier and reads the order data. It does all this at the
 * link's initial delay of 0, before any caller can change it.
 */
#include "support/slow_shop.h"

#include <QCoreApplication>
#include <QUuid>
#include <algorithm>
#include <cstdio>

#include "data/schema/upgrade.h"

namespace fv::bench {

namespace {

QString commandLineValue(const QString& name) {
    const QString prefix = "--" + name + "=";
    for (const QString& a : QCoreApplication::arguments())
        if (a.startsWith(prefix)) return a.mid(prefix.size());
    return {};
}

ShopSizes sizesFromCommandLine() {
    // Anything but exactly three parts falls back to 10000:10000:1000. A part that is not a number
    // becomes 0.
    const QStringList parts = commandLineValue("sizes").split(u':');
    if (parts.size() == 3) return {parts[0].toInt(), parts[1].toInt(), parts[2].toInt()};
    return {10000, 10000, 1000};
}

}  // namespace

int commandLineNumber(const QString& name, int fallback) {
    bool ok = false;
    // A missing or non-numeric value yields `fallback`.
    const int n = commandLineValue(name).toInt(&ok);
    return ok ? n : fallback;
}

SlowShop& slowShop() {
    // Initialised once, on the first call; C++ serialises that initialisation if several threads
    // make the first call together.
    static SlowShop shop = [] {
        SlowShop s{SlowLink(commandLineNumber("port", 55998)), sizesFromCommandLine(), {}};
        std::fprintf(stderr, "server behind a slow link made by %s\n", qPrintable(s.link.method()));
        Db db = Db::openPostgres(s.link.settings());
        schema::ensureSchema(db);
        generateShop(db, s.sizes);
        addSupplier(db);
        s.orders = readOrderShop(db);
        return s;
    }();
    return shop;
}

Db openThroughLink(const SlowLink& link) {
    // A fresh UUID name gives each Db its own Qt connection rather than reusing an existing one.
    return Db::openPostgres(link.settings(), "link-" + QUuid::createUuid().toString(QUuid::Id128));
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + values.size() / 2;
    // Partial selection around the middle. For an even count it returns the upper middle, e.g. {1,
    // 2, 3, 4} gives 3.
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace fv::bench
