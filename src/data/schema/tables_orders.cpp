// Orders: headers, lines, receipts, material consumption, returns, collections, bad debts,
// and the per-store commission settings.
#include "data/schema/schema.h"

namespace fv::schema {

const std::vector<Table>& orderTables() {
    static const std::vector<Table> tables = {
        // Order header. theNum is the order number every child table joins on; TNum ties the
        // receipts taken before the order row existed. Lists and counters filter live orders of
        // a store by state (undelivered, not picked up), by what is still owed and by vases out;
        // the store-first indexes let the main window's counters read the index alone, and each
        // goes on in the order its list shows, ended by the key, so that the list's pages are read
        // along it without sorting: the undelivered and not-picked-up reminders by (YDate, YTime),
        // the vase reminder by number. Order management reads a store's live orders newest number
        // first along (MDName, theDel, theNum, ID); the owed-orders reminder may instead find a
        // store's owed orders along (MDName, theDel, MYE) and sort them. The order query reads the
        // live orders of an order-date range along (theDel, myDate, theNum, ID), in its order,
        // whatever stores it may see. Order entry's address lookup reads the delivery addresses of
        // an area along (SArea, SAdd).
        // theZK is the discount the goods were priced with (1–100); theVer counts the writes an
        // open edit must not overwrite (edits, delivery, pick-up, collections, write-offs, issue,
        // the invoice and vase marks, returns).
        {"UOrder",
         {key(), text("theDate", 10), text("myDate", 10), text("theNum", 12), text("TNum", 12),
          integer("CID"), text("DDType", 10), text("CNum", 12), text("CType", 10),
          text("DName", 20), text("DSex", 4), text("DPhone", 30),
          text("SName", 20), text("SSex", 4), text("SPhone", 30),
          text("SArea", 20), text("SAdd", 50), text("YYt", 20), text("YWP", 20),
          text("YDate", 10), text("YTime", 20), text("YLY", 100), text("YYQ", 100),
          money("MXh"), money("MSdf"), money("MQt"), money("MZR"), money("MHJ"), money("MSJ"),
          money("MYE"), money("MJJ"), real("theJF"), text("theDX", 50),
          text("theState", 4), text("DDState", 4), text("theHQ", 2), text("theFP", 4),
          text("theKC", 2), text("theTZ", 2), text("theJK", 2), text("WName", 10),
          text("MDName", 10), text("UName", 10), text("AName", 10), text("PSName", 10),
          text("InName", 10), text("BType", 20), text("Remark", 200),
          text("theDel", 2), text("DelDate", 10), integer("theZK"), integer("theVer")},
         {unique({"theNum"}), index({"theDate"}), index({"myDate"}), index({"CID"}),
          index({"theState", "theDel", "YDate"}), index({"theDel", "MYE"}),
          index({"theHQ", "theDel"}), index({"MDName", "theState", "theDel", "YDate", "YTime", "ID"}),
          index({"MDName", "theDel", "MYE"}), index({"MDName", "theHQ", "theDel", "theNum", "ID"}),
          index({"MDName", "theDel", "theNum", "ID"}), index({"theDel", "myDate", "theNum", "ID"}),
          index({"CID", "theDel"}), index({"SArea", "SAdd"})}},

        // Order lines; replaced as a whole when an order is edited. theBH is the line number as
        // text, myBH the same number as an integer. HHx (category), HBz (packaging) and HSum
        // (line amount) are only read, by the comprehensive statistics; no save fills them. The
        // line query offers the patterns the lines carry, read along the pattern index one
        // pattern at a time. The order report sums an order's lines by pattern from the index of the
        // number alone (number, pattern, amount), without reading the lines' rows.
        {"UO_Bill",
         {key(), text("theNum", 12), text("theName", 20), text("theUnit", 4),
          integer("theCount"), money("thePrice"), money("theMoney"), text("Remark", 100),
          text("theType", 4), integer("theID"), money("theJJ"), text("theHX", 10),
          text("theBH", 10), integer("myBH"), text("theMD", 10), text("SNum", 16),
          text("theTH", 2), text("theCK", 2), text("CKDate", 10), text("theHYS", 10),
          text("HHx", 10), text("HBz", 50), money("HSum")},
         {index({"theNum", "theHX", "theMoney"}), index({"theHX"})}},

        // Receipts of an order, first under the temporary number, then under the order number.
        // The receipt query lists them newest date first along (theDate, ID), the stored-value
        // payments newest number first along (theNum, ID). The order report sums a date range's
        // receipts per method from the date index alone, which carries number, method and amount.
        {"UO_SK",
         {key(), text("theNum", 12), text("TNum", 12), text("theType", 10), money("theMoney"),
          text("Remark", 50), text("theDate", 10), text("UName", 10), text("theMD", 10)},
         {index({"theNum", "ID"}), index({"TNum"}), index({"theDate", "ID", "theNum", "theType", "theMoney"})}},

        // Material consumption derived from the lines; rebuilt on every save of the order.
        {"UO_HC",
         {key(), text("theNum", 12), integer("HCID"), integer("theCount")},
         {index({"theNum"})}},

        // Line returns. theCK is the warehouse the goods came back into, theID the line's item in
        // its catalogue, and theKC whether the return put the goods back into stock ('是': the
        // order took them out of stock).
        {"UO_TH",
         {key(), text("theNum", 12), text("theType", 4), text("theName", 20),
          text("theUnit", 4), money("thePrice"), integer("theCount"), money("theMoney"),
          text("MDName", 10), text("UName", 10), text("Remark", 50), text("theDate", 10),
          text("theCK", 10), text("InName", 10), text("MType", 10), text("myDate", 10),
          integer("theID"), text("theKC", 2)},
         {index({"theNum"}), index({"theDate"}), index({"myDate"})}},

        // Later collections of an owed amount.
        {"UO_YS",
         {key(), text("theDate", 10), text("theNum", 12), text("MDName", 10),
          text("theType", 10), money("theMoney"), text("InName", 10), text("Remark", 50),
          text("myDate", 10), text("theJSR", 10)},
         {index({"theNum"}), index({"theDate"}), index({"myDate"})}},

        // Bad-debt write-offs, listed newest date first along (theDate, ID).
        {"UOrder_Bad",
         {key(), text("theDate", 10), text("theNum", 12), text("CNum", 12), text("CName", 20),
          money("theMoney"), text("Remark", 50)},
         {index({"theNum"}), index({"theDate", "ID"})}},

        // Commission settings, one row per store (the unique index keeps it one when two
        // workstations save at once): percentages, minimum turnovers, the amount per delivered
        // order and the minimum number of orders.
        {"theTC",
         {key(), text("MDName", 10), money("D_JD1"), money("D_JD2"), money("D_HY1"),
          money("D_HY2"), money("D_DS1"), money("D_DS2")},
         {unique({"MDName"})}},
    };
    return tables;
}

}  // namespace fv::schema
