// Work tables of the day and month money summaries, and the SMS tables.
#include "data/schema/schema.h"

#include <initializer_list>

namespace fv::schema {

namespace {

// A summary work table: one row per day or month (theDate is "yyyy-mm-dd" or "yyyy-mm"),
// emptied before every run. Counts are kept in money columns beside the sums they go with.
Table summaryTable(std::string_view name, std::initializer_list<std::string_view> measures) {
    std::vector<Column> columns = {key(), text("theDate", 10)};
    for (std::string_view m : measures) columns.push_back(money(m));
    return {name, std::move(columns)};
}

}  // namespace

const std::vector<Table>& reportTables() {
    static const std::vector<Table> tables = {
        // Money in: orders (D1–D4) and collected receivables (D5, D6), arrangement sales (Y),
        // material sales (H), rentals (B), stored-value top-ups (C), partner receipts (S).
        summaryTable("UBB_XS", {"D1", "D2", "D3", "D4", "D5", "D6", "Y1", "Y2", "Y3", "Y4",
                                "H1", "H2", "H3", "H4", "B1", "B2", "B3", "B4", "C1", "C2",
                                "C3", "S1", "S2"}),

        // Money out: material purchases (H), arrangement purchases (Y), partner payments (F),
        // expenses (Z), order returns (T).
        summaryTable("UBB_JH", {"H1", "H2", "H3", "H4", "Y1", "Y2", "Y3", "Y4", "F1", "F2",
                                "Z1", "Z2", "Z3", "Z4", "T1", "T2"}),

        // Named SMS texts; they are never edited, only deleted and entered again.
        {"SSMS",
         {key(), text("theName", 12), text("theValue", 200)},
         {unique({"theName"})}},

        // Log of the messages the gateway accepted; SMSValue holds the longest text that can be
        // sent (greeting 20 + name 20 + suffix 20 + text 200 bytes).
        {"SMSList",
         {key(), text("theDate", 10), text("theUser", 12), text("CType", 10),
          text("theNum", 12), text("theType", 12), text("theName", 20), text("theSex", 4),
          text("thePho", 30), text("SMSName", 12), text("SMSValue", 260), text("theDel", 2)},
         {index({"theDate"})}},

        // Recipients of one sending, filled by the calling screen and emptied afterwards; each
        // copy of the program sees only the rows of its own theClient.
        {"STemp",
         {key(), text("CType", 10), text("theNum", 12), text("theType", 12),
          text("theName", 20), text("theSex", 4), text("thePho", 30), text("theClient", 40)},
         {index({"theClient"})}},
    };
    return tables;
}

}  // namespace fv::schema
