// Schema as data: every table of the database, its columns with their types, and its indexes.
// The DDL of both engines is generated from these descriptions (see ddl.h); nothing else
// spells out CREATE TABLE text.
#pragma once

#include <string_view>
#include <vector>

namespace fv::schema {

enum class Type {
    Key,    // auto-numbered integer primary key (ID, or CID for persons)
    Text,   // VARCHAR(width); dates "yyyy-mm-dd", month-days "mm-dd", "是"/"否", states
    Memo,   // unbounded text
    Int,    // 32-bit integer: counts, references to keys
    Money,  // exact amount: int64 ten-thousandths of a yuan, stored as BIGINT
    Bit,    // yes/no switch stored as 0/1, read back as "True"/"False"
    Real,   // fractional number (points balances and ratios)
};

struct Column {
    std::string_view name;
    Type type;
    int width = 0;  // characters, Text only
};

struct Index {
    std::vector<std::string_view> columns;
    bool unique = false;
};

struct Table {
    std::string_view name;
    std::vector<Column> columns;  // first column is the Key
    std::vector<Index> indexes = {};

    const Column* column(std::string_view name) const;
};

// Column builders, so a table reads as a short list.
constexpr Column key(std::string_view n = "ID") { return {n, Type::Key, 0}; }
constexpr Column text(std::string_view n, int width) { return {n, Type::Text, width}; }
constexpr Column memo(std::string_view n) { return {n, Type::Memo, 0}; }
constexpr Column integer(std::string_view n) { return {n, Type::Int, 0}; }
constexpr Column money(std::string_view n) { return {n, Type::Money, 0}; }
constexpr Column bit(std::string_view n) { return {n, Type::Bit, 0}; }
constexpr Column real(std::string_view n) { return {n, Type::Real, 0}; }

inline Index index(std::vector<std::string_view> cols) { return {std::move(cols), false}; }
inline Index unique(std::vector<std::string_view> cols) { return {std::move(cols), true}; }

// The tables of each area; catalogue() is their union in this order.
const std::vector<Table>& coreTables();      // shop, users, dictionaries, system tables
const std::vector<Table>& orderTables();     // orders, order lines, payments, returns, commissions
const std::vector<Table>& memberTables();    // persons, member types, anniversaries, top-ups, exchanges
const std::vector<Table>& stockTables();     // stock, catalogues, material and arrangement documents
const std::vector<Table>& fundsTables();     // money ledger, expenses, partners, staff
const std::vector<Table>& reportTables();    // report work tables, SMS
const std::vector<Table>& internalTables();  // schema version, number counters

// The schema version that catalogue() describes. Raise it whenever a table or column is added.
inline constexpr int CurrentVersion = 16;

const std::vector<Table>& catalogue();
const Table* findTable(std::string_view name);  // case-insensitive

}  // namespace fv::schema
