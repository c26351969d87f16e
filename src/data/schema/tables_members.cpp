// Members: the person table (members, orderers, recipients), member types, anniversaries,
// introducer records, stored-value top-ups and points exchanges.
#include "data/schema/schema.h"

namespace fv::schema {

const std::vector<Table>& memberTables() {
    static const std::vector<Table> tables = {
        // One row per person, told apart by theType ('会员', '订花人', '收花人'). CNum is not
        // unique: the screens check it among live members and old databases hold duplicates.
        // Discount and points ratio are fractional numbers, as are the points; thePass holds
        // a salted hash of the member's own card password, or '' for the shop's default (BDept.CPass).
        // CAddress is as wide as the order address it is copied from. theVer counts the writes an
        // open member edit must not overwrite (edits, the type upgrade, batch settings, imports);
        // balance, points and count moves leave it alone. CPhoneDigits holds the digits of CPhone
        // (data/phone_digits.h), by which phones are searched and matched.
        {"BCustom",
         {key("CID"), text("CNum", 12), text("CName", 20), text("thePY", 20), text("CSex", 4),
          text("CBir", 10), text("NLBir", 10), text("CPhone", 30), text("CMob", 12),
          text("CArea", 20), text("CAddress", 50), text("CUnit", 20), text("CLove", 20),
          text("theQQ", 20), text("theMSN", 30), text("theMail", 30), text("Remark", 200),
          real("theZK"), real("theJFType"), text("CType", 10), text("theType", 10),
          text("theDate", 10), text("UseDate", 10), integer("theCount"), money("theMoney"),
          real("theJF"), money("AMoney"), text("MDName", 10), text("theDel", 2),
          text("thePass", 200), integer("theLD"), integer("theVer"), text("CPhoneDigits", 30)},
         // (theType, theDel, CName, CID): live members in name order, as the member lookup lists them;
         // (theType, CName, CID): orderers or recipients in name order, voided or not, as order
         // entry's lookups and their queries list them (the key completes the order, so that
         // PostgreSQL reads a range of names in the lookups' order without sorting it);
         // (theType, theDel, MDName, CNum, CID): a store's live members in card order, as 会员管理
         // reads them a page at a time; (theType, theDel, MDName, CID): a store's live (or voided)
         // members newest first, as 会员查询 reads them; (theType, CID, …): members voided or not newest
         // first, as 未消费提醒 reads them (nearly every member of a long list qualifies, so its first
         // page is found along this order sooner than by the last-purchase date), and persons by kind
         // and key, as 客户生日提醒 reads them, its condition's columns (theDel, CBir, NLBir) at the end
         // so that the persons of other days are passed over in the index without reading their rows;
         // (theType, theDel, CPhoneDigits): the caller of an incoming call, by the beginning of the phone.
         {index({"CNum"}), index({"CPhone"}), index({"theType", "theDel", "CName", "CID"}),
          index({"theType", "CName", "CID"}),
          index({"theType", "theDate"}), index({"CBir", "theDel"}), index({"NLBir", "theDel"}),
          index({"theType", "theDel", "MDName", "CNum", "CID"}), index({"theType", "theDel", "MDName", "CID"}),
          index({"theType", "CID", "theDel", "CBir", "NLBir"}), index({"theType", "theDel", "CPhoneDigits"})}},

        // The points journal: every change of a member's points that no order explains (opening
        // points of an import, points added by hand, exchanges, introducer rewards), with the
        // work date, the kind of change and the document behind it ('' when none).
        {"BC_JF",
         {key(), integer("CID"), text("theDate", 10), real("theJF"), text("theType", 10),
          text("theNum", 20), text("UName", 10), text("MDName", 10)},
         {index({"CID"})}},

        // Member types: threshold of cumulative consumption, discount and points ratio.
        {"theCType",
         {key(), text("theName", 10), money("theM"), real("theZK"), real("theJF"),
          text("Remark", 50), text("thePY", 10), text("theState", 4)}},

        // Anniversaries ("mm-dd"); ONum is the order that created one, empty otherwise.
        {"BC_JN",
         {key(), integer("CID"), text("JNBir", 10), text("JNMemo", 100), text("ONum", 12)},
         {index({"CID"}), index({"JNBir", "CID"})}},

        // Introducer records: the member (CID), the introducer (JSRID), the reward and copies
        // of both persons' data. theDel must be written '否' on insert.
        {"BCustom_JSR",
         {key(), integer("CID"), integer("JSRID"), money("theMoney"), real("theJF"),
          text("UName", 10), text("SHName", 10), text("Remark", 50), text("CNum", 12),
          text("CName", 20), text("CSex", 4), text("CPhone", 30), text("JSRNum", 12),
          text("JSRName", 20), text("JSRSex", 4), text("JSRPhone", 30), text("theDate", 10),
          text("theDel", 2)},
         {index({"CID"})}},

        // Stored-value top-ups (the table name is spelled this way). theNum is the yymmdd-NNN
        // document number; theDate is the work date the daily counter counts by, and the order
        // the top-up lists show them in, newest first along (theDate, ID) (SQLite finds a range of
        // top-up dates, myDate, along its own index and sorts it).
        {"UAddMeony",
         {key(), text("theDate", 10), text("myDate", 10), integer("CID"), money("AMoney"),
          money("ZMoney"), text("ZType", 10), text("UName", 10), text("Remark", 50),
          integer("theCount"), text("MDName", 10), text("theNum", 12), text("theDel", 2),
          text("ACName", 10)},
         {index({"theDate", "ID"}), index({"myDate"}), index({"CID"}), index({"theNum"})}},

        // Points exchanges; EMoney is the number of points redeemed, fractional.
        {"UExchange",
         {key(), text("theDate", 10), text("myDate", 10), integer("CID"), real("EMoney"),
          text("EMemo", 10), text("Remark", 50), text("UName", 10), text("MDName", 10),
          text("theDel", 2)},
         {index({"myDate"}), index({"CID"})}},
    };
    return tables;
}

}  // namespace fv::schema
