// The union of every area's tables, plus the program's own bookkeeping tables.
#include "data/schema/schema.h"

#include <algorithm>
#include <cctype>

namespace fv::schema {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

const std::vector<Table>& internalTables() {
    static const std::vector<Table> tables = {
        // One row: the schema version this database was last brought up to.
        {"SVersion", {key(), integer("theVersion"), text("theDate", 19), text("theApp", 20)}},
        // Number counters: the last counter handed out per number series and period, e.g.
        // ("UOrder", "241205") → 17. Numbers are taken from here inside the saving transaction.
        {"SNumber", {key(), text("theKey", 40), integer("theValue")}, {unique({"theKey"})}},
    };
    return tables;
}

const std::vector<Table>& catalogue() {
    static const std::vector<Table> all = [] {
        std::vector<Table> out;
        for (const auto* area : {&coreTables(), &orderTables(), &memberTables(), &stockTables(), &fundsTables(),
                                 &reportTables(), &internalTables()})
            out.insert(out.end(), area->begin(), area->end());
        return out;
    }();
    return all;
}

const Table* findTable(std::string_view name) {
    for (const Table& t : catalogue())
        if (sameName(t.name, name)) return &t;
    return nullptr;
}

const Column* Table::column(std::string_view n) const {
    for (const Column& c : columns)
        if (sameName(c.name, n)) return &c;
    return nullptr;
}

}  // namespace fv::schema
