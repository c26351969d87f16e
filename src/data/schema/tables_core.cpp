// Shop, users, dictionaries and system tables.
//
// Dictionaries hold the texts the documents copy (documents store the name, never the ID), so a
// dictionary name is at most as wide as the document columns that receive it. Store, warehouse,
// user and staff names are 10 wide for the same reason.
#include "data/schema/schema.h"

namespace fv::schema {

namespace {

// A dictionary with an enable/disable state; drop-downs list its enabled names. The screens refuse
// a duplicate name on add and on rename, but older databases may already hold duplicates, so the
// index is not unique.
Table stateDictionary(std::string_view name, int width, bool pinyin) {
    std::vector<Column> columns = {key(), text("theName", width), text("Remark", 50),
                                   text("theState", 4)};
    if (pinyin) columns.push_back(text("thePY", width));
    return {name, std::move(columns), {index({"theName"})}};
}

// A plain list of names edited only by insert and delete, refusing a name that exists.
Table nameList(std::string_view name, int width) {
    return {name, {key(), text("theName", width)}, {unique({"theName"})}};
}

// A fixed list seeded at initialisation, read whole into drop-downs.
Table fixedList(std::string_view name, int width) {
    return {name, {key(), text("theName", width)}};
}

// Captions F01 … F39 of the user-defined order print.
std::vector<Column> captionColumns() {
    static const char* const names[] = {
        "F01", "F02", "F03", "F04", "F05", "F06", "F07", "F08", "F09", "F10",
        "F11", "F12", "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20",
        "F21", "F22", "F23", "F24", "F25", "F26", "F27", "F28", "F29", "F30",
        "F31", "F32", "F33", "F34", "F35", "F36", "F37", "F38", "F39"};
    std::vector<Column> columns = {key(), text("theType", 10)};
    for (const char* n : names) columns.push_back(text(n, 50));
    return columns;
}

}  // namespace

const std::vector<Table>& coreTables() {
    static const std::vector<Table> tables = {
        // The shop row (ID = 1): contact data printed on receipts, defaults for new members,
        // the shop-wide switches, the SMS gateway settings (theS3 signs requests, so it is
        // kept as entered; theSKey and theSChan are the gateway's signing key and channel) and
        // the member e-mail's SMTP server (theMSec: "ssl", "starttls" or "none").
        {"BDept",
         {key(), text("DName", 20), text("DPhone", 30), text("DAdd", 50), text("DMemo", 50),
          integer("theZK"), real("theJF"),
          text("DMob", 30), text("DQQ", 30), text("DWeb", 30), text("DMail", 30),
          text("DWW", 30), text("DMSN", 30),
          money("theDJF"), bit("DKC"), bit("DSJ"), bit("FKC"), bit("LDXS"),
          text("DQT", 100), text("theS1", 100), text("theS2", 20), text("theS3", 20),
          text("CPass", 200),
          text("theSKey", 20), text("theSChan", 20), text("theMHost", 100), integer("theMPort"),
          text("theMSec", 10)}},

        // Stores and the default entries of their new documents.
        {"BStore",
         {key(), text("theName", 10), text("thePhone", 30), text("theAdd", 50),
          text("Remark", 50), text("thePY", 10),
          text("theJDR", 10), text("theHYJS", 10), text("thePSR", 10), text("theJSR", 10),
          text("theQY", 20), text("theDDLX", 20), text("theYT", 20), text("theDX", 20),
          text("theSK", 10), text("theCK", 10), text("theBZ", 4), text("theDY", 10)},
         {unique({"theName"})}},

        // Warehouses; stock rows refer to them by name, across all stores.
        {"BWare",
         {key(), text("theName", 10), text("thePhone", 30), text("theAdd", 50),
          text("Remark", 50), text("MDName", 10)},
         // The arrangement stock query reads its stores' warehouses in store and name order.
         {unique({"theName"}), index({"MDName"}), index({"MDName", "theName"})}},

        nameList("BSex", 4),
        nameList("SHCUnit", 4),
        nameList("SSPUnit", 4),
        nameList("STime", 4),
        fixedList("SBZ", 4),
        fixedList("SDDState", 4),
        fixedList("BS", 10),

        stateDictionary("BYT", 20, true),      // order purposes
        stateDictionary("BWP", 20, true),      // recipient objects
        stateDictionary("BType", 20, false),   // order types
        stateDictionary("theArea", 20, true),  // delivery areas
        stateDictionary("AType", 10, false),   // payment methods

        // Print switches (ID = 1): a switch that is on prints the document after its save.
        {"BPrint",
         {key(), bit("D_DD"), bit("D_QSD"), bit("D_XP"), bit("D_LY"), bit("D_A"),
          bit("HC_JH"), bit("HC_XS"), bit("HC_DB"), bit("HC_BS"), bit("HC_BY"), bit("HC_BZ"),
          bit("SP_ZZ"), bit("SP_JH"), bit("SP_XS"), bit("SP_DB"), bit("SP_BS"), bit("SP_BY"),
          bit("C_CZ"), bit("C_DH"), bit("FKD"), bit("SKD")}},

        // Operators. UPass holds a salted hash, never the password itself. theFirst is '是' while
        // the password is the initial one its creator gave, which the user must change at log-in.
        {"SUser",
         {key(), text("MDName", 10), text("UName", 10), text("UPass", 200),
          text("UPhone", 30), text("UAddress", 50), text("Remark", 50), text("thePY", 10),
          text("theState", 4), text("theM", 2), text("theD", 2), text("theE", 2), text("theFirst", 2)},
         {unique({"UName"})}},

        // Wrong password tries per user log-in ('user', user name) and per member card ('card',
        // CID): the count of tries in a row and the time of the last (UTC, "yyyy-MM-dd HH:mm:ss"),
        // shared by every process and workstation.
        {"SAttempt",
         {key(), text("theKind", 10), text("theKey", 40), integer("theCount"), text("theLast", 19)},
         {unique({"theKind", "theKey"})}},

        // Grantable menu items: Menu is the three-digit code of an item.
        {"theMenu",
         {key(), text("Menu", 3), text("MenuName", 50)},
         {unique({"Menu"})}},

        // Menu items granted to a user; read at log-in in code order.
        {"theLevel",
         {key(), text("User_Name", 10), text("Menu", 3)},
         {index({"User_Name", "Menu"})}},

        // Further stores whose data a user may view.
        {"MDLevel",
         {key(), text("UName", 12), text("MDName", 10)},
         {index({"UName"})}},

        // Titles printed on the document sheets, by document kind (the document's table).
        {"SDJ",
         {key(), text("theT", 20), text("theName", 20)},
         {index({"theT"})}},

        // Temporary order numbers handed out for payments taken before the order is saved.
        {"UTemp",
         {key(), text("TNum", 12), text("theDate", 10)},
         {unique({"TNum"}), index({"theDate"})}},

        // Captions of the user-defined order print, one row per print kind.
        {"SZD", captionColumns()},
    };
    return tables;
}

}  // namespace fv::schema
