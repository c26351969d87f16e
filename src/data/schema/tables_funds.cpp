// Money ledger, expenses, partner units with their receipts and payments, and staff.
//
// Money documents are numbered yymmdd-NNN per business date (theDate) and listed by the date
// the user picked (myDate). Handler, user and store columns hold names, 10 wide like the
// document columns everywhere else.
#include "data/schema/schema.h"

namespace fv::schema {

namespace {

// A receipt from (UA_In) or a payment to (UA_Out) a partner unit; CID is Units.ID.
Table partnerMoneyDocument(std::string_view name) {
    return {name,
            {key(), text("theDate", 10), text("myDate", 10), text("theNum", 12),
             money("theMoney"), text("ACName", 10), text("UName", 10), text("Remark", 50),
             integer("CID"), text("MDName", 10), text("theDel", 2), text("theJSR", 10)},
            {unique({"theNum"}), index({"theDate"}), index({"myDate"})}};
}

}  // namespace

const std::vector<Table>& fundsTables() {
    static const std::vector<Table> tables = {
        // One row per money movement, in (InMoney) or out (OutMoney). (theT, theNum) names the
        // document that posted it and is how a void finds its rows; one document may post
        // several rows. SKID is the order receipt (UO_SK.ID) a row books, so that removing one
        // receipt removes only its own row; 0 for every other row. (theDate, ID) is the order the
        // ledger lists it in, newest first, a page at a time; it also serves every date range.
        {"UAList",
         {key(), text("theDate", 10), text("theName", 10), money("InMoney"), money("OutMoney"),
          text("Remark", 50), text("UName", 10), text("MDName", 10), text("theJSR", 10),
          text("theT", 20), text("theNum", 20), integer("SKID")},
         {index({"theT", "theNum"}), index({"theDate", "ID"}), index({"SKID"})}},

        // Expenses: theSum = theMoney + theSXF (handling fee). UName is the handler, InName the
        // user who entered it.
        {"UOut",
         {key(), text("theDate", 10), text("myDate", 10), text("theNum", 12),
          text("OutType", 10), text("theMX", 10), money("theMoney"), money("theSXF"),
          money("theSum"), text("ACName", 10), text("Remark", 50), text("InName", 10),
          text("UName", 10), text("MDName", 10), text("theDel", 2)},
         {unique({"theNum"}), index({"theDate"}), index({"myDate"})}},

        // Expense types and the details under each type (theType is BOutType.theName).
        {"BOutType",
         {key(), text("theName", 10), text("Remark", 50), text("theState", 4)},
         {index({"theName"})}},
        {"BOutMX",
         {key(), text("theType", 10), text("theMX", 10), text("Remark", 50),
          text("theState", 4)},
         {index({"theType"}), index({"theMX"})}},

        // Partner units with their running receivable (theYS) and payable (theYF). A name is
        // unique among the live units of a store only, so deleted units may share it.
        {"Units",
         {key(), text("UName", 50), text("thePY", 50), text("F_Name", 20), text("F_Phone", 30),
          text("L_Name", 20), text("L_Phone", 30), text("SName", 10), text("SCity", 20),
          text("U_Add", 50), text("U_Ems", 10), text("WebPage", 50), text("theEMail", 50),
          text("theQQ", 30), text("theMemo", 50), text("Remark", 50), text("theDate", 10),
          text("MDName", 10), text("theDel", 2), money("theYS"), money("theYF")},
         {index({"MDName", "UName"})}},

        partnerMoneyDocument("UA_In"),
        partnerMoneyDocument("UA_Out"),

        // Staff of each store; documents record the name, so it is unique within a store.
        {"BArtificer",
         {key(), text("MDName", 10), text("AName", 10), text("IDCard", 20),
          text("APhone", 30), text("AAddress", 50), text("Remark", 50), text("thePY", 10),
          text("theState", 4)},
         {unique({"MDName", "AName"})}},
    };
    return tables;
}

}  // namespace fv::schema
