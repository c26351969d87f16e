// The schema's history: each step creates a table that is missing or adds columns to one that
// exists. Types are the historical type texts; "=v" is the fill value of existing rows.
#include <QSqlQuery>

#include "data/defaults.h"
#include "data/passwords.h"
#include "data/phone_digits.h"
#include "data/schema/upgrade.h"

namespace fv::schema {

namespace {

constexpr bool Create = true;
constexpr bool Add = false;

constexpr const char* ArrangementLine =
    "theNum VARCHAR(10), SPID INT =0, SPCount INT =0, SPPrice MONEY =0, Remark VARCHAR(50), theBH INT =0";
constexpr const char* ArrangementMove =
    "theDate VARCHAR(10), theNum VARCHAR(10), WName VARCHAR(10), theJSR VARCHAR(10), Remark VARCHAR(50), "
    "theDel VARCHAR(2), UName VARCHAR(10), MDName VARCHAR(10)";
constexpr const char* ArrangementTrade =
    "theDate VARCHAR(10), theNum VARCHAR(10), CID INT =0, theHJ MONEY =0, theMoney MONEY =0, theYE MONEY =0, "
    "ACName VARCHAR(10), WName VARCHAR(10), theJSR VARCHAR(10), Remark VARCHAR(50), theDel VARCHAR(2), "
    "UName VARCHAR(10), MDName VARCHAR(10)";
constexpr const char* MyDate = "myDate VARCHAR(10)";
constexpr const char* StoreAndHandler = "MDName VARCHAR(10), theJSR VARCHAR(10)";
constexpr const char* LineNumber = "theBH INT =0";

// Passwords an old database still holds as clear text become hashes during the upgrade, rather
// than waiting for each user's next log-in.
void hashClearTextPasswords(Db& db) {
    QSqlQuery q = db.exec("SELECT ID, UPass FROM SUser");
    QList<QPair<qint64, QString>> clear;
    while (q.next()) {
        const QString pass = q.value(1).toString();
        if (!pass.isEmpty() && !passwords::isHash(pass)) clear.append({q.value(0).toLongLong(), pass});
    }
    for (const auto& [id, pass] : clear)
        db.run("UPDATE SUser SET UPass = ? WHERE ID = ?", {passwords::hashPassword(pass), id});
}

// The shop's default member card password becomes a hashed shop setting.
void seedDefaultCardPassword(Db& db) {
    db.run("UPDATE BDept SET CPass = ? WHERE CPass IS NULL OR CPass = ''", {DefaultCardPasswordHash});
}

void dropIndexes(Db& db, std::initializer_list<const char*> indexes) {
    for (const char* index : indexes) db.exec(QString("DROP INDEX IF EXISTS ") + index);
}

// The catalogues' index by category and name became one that also holds the searched columns
// (see BHC in tables_stock.cpp); the narrower one would still be chosen for the same order.
void dropNarrowCatalogueIndexes(Db& db) { dropIndexes(db, {"ix_bhc_thetype_thename", "ix_bsp_thetype_thename"}); }

// The ledger's index of the date alone became one of the date and ID, the order its list reads
// by pages (see UAList in tables_funds.cpp); the schema's completion makes the new one.
void dropLedgerDateIndex(Db& db) { dropIndexes(db, {"ix_ualist_thedate"}); }

// The persons' indexes in name order gained the key as their last column (see BCustom in
// tables_members.cpp); the ones without it would only cost every write.
void dropNameIndexesWithoutKey(Db& db) {
    dropIndexes(db, {"ix_bcustom_thetype_thedel_cname", "ix_bcustom_thetype_cname"});
}

// Indexes the lists read along went on to the lists' whole order, ended by the key (see the
// tables in tables_orders.cpp and tables_members.cpp): the shorter ones they replace would only
// cost every write. The schema's completion makes the new ones.
void dropOrderListIndexesWithoutKey(Db& db) {
    dropIndexes(db, {"ix_uorder_mdname_thestate_thedel", "ix_uorder_mdname_thehq_thedel",
                     "ix_uorder_mdname_thedel_thenum", "ix_uorder_thedel_mydate"});
}
void dropReceiptListIndexesWithoutKey(Db& db) { dropIndexes(db, {"ix_uo_sk_thenum", "ix_uo_sk_thedate"}); }
void dropBadDebtDateIndex(Db& db) { dropIndexes(db, {"ix_uorder_bad_thedate"}); }
void dropTopUpDateIndex(Db& db) { dropIndexes(db, {"ix_uaddmeony_thedate"}); }

// The persons' index of kind and key gained the birthday list's condition columns (see BCustom in
// tables_members.cpp); the schema's completion makes the wider one.
void dropPersonKindIndexWithoutDays(Db& db) { dropIndexes(db, {"ix_bcustom_thetype_cid"}); }

// The order lines' index of the number and the receipts' index of the date gained the columns the
// order report sums (see UO_Bill and UO_SK in tables_orders.cpp); the schema's completion makes the
// wider ones.
void dropLineNumberIndex(Db& db) { dropIndexes(db, {"ix_uo_bill_thenum"}); }
void dropReceiptDateIndexWithoutAmounts(Db& db) { dropIndexes(db, {"ix_uo_sk_thedate_id"}); }

// The commission settings' index of the store became unique (see theTC in tables_orders.cpp), so
// that a store keeps one row. A store that two workstations gave two rows keeps its last saved
// one (the highest ID); the plain index goes, and the schema's completion makes the unique one
// under the same name.
void keepOneCommissionRowPerStore(Db& db) {
    db.run("DELETE FROM theTC WHERE ID < (SELECT MAX(t.ID) FROM theTC t WHERE t.MDName = theTC.MDName)");
    dropIndexes(db, {"ix_thetc_mdname"});
}

// The stock documents' record of whether their save moved stock (theKC). A document saved before
// the record existed moved stock exactly when the shop kept stock, as its void assumed: it gets the
// shop's switch. Only rows without a record are filled, so running it again changes nothing.
constexpr const char* StockDocuments[] = {"HC_In", "HC_XS", "HC_BZ", "HC_DB", "HC_BS", "HC_BY",
                                          "SP_ZZ", "SP_JH", "SP_XS", "SP_DB", "SP_BS", "SP_BY"};
constexpr const char* StockRecord = "theKC VARCHAR(2)";

void recordStockOfOldDocuments(Db& db) {
    const QVariant keepsStock = db.scalar("SELECT DKC FROM BDept WHERE ID = 1");
    const QString moved = !keepsStock.isValid() || keepsStock.isNull() || keepsStock.toInt() != 0 ? "是" : "否";
    const QStringList tables = db.tables();
    for (const char* table : StockDocuments) {
        if (!tables.contains(table, Qt::CaseInsensitive)) continue;
        bool hasRecord = false;
        for (const ColumnInfo& c : db.columns(table)) hasRecord |= c.name.compare("theKC", Qt::CaseInsensitive) == 0;
        if (hasRecord)
            db.run(QString("UPDATE %1 SET theKC = ? WHERE theKC IS NULL OR theKC = ''").arg(table), {moved});
    }
}

// A rental's record says what of its goods is out now: only a rental in state 已摆 has its goods
// out (as the shop's switch recorded them); one waiting (未摆) or taken back (回收) has none, so
// that a later 已摆 lowers the stock and a void raises none. Running it again changes nothing.
// Productions saved before their materials were recorded: the bills as they stand are the best
// account of what those saves took. An older database may lack the tables (or have made them in
// this run, empty): then there is nothing to record.
void recordMaterialsOfOldProductions(Db& db) {
    const auto has = [&db](const QString& table, const QString& column) {
        if (!db.hasTable(table)) return false;
        for (const ColumnInfo& c : db.columns(table))
            if (c.name.compare(column, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    if (!has("SP_ZZ", "theKC") || !has("SP_ZZ_List", "SPCount") || !has("BSP", "theNum") || !has("SPList", "HCCount"))
        return;
    db.run("INSERT INTO SP_ZZ_HC (theNum, SPID, HCID, HCCount) "
           "SELECT l.theNum, l.SPID, b.HCID, SUM(b.HCCount * l.SPCount) FROM SP_ZZ_List l "
           "JOIN SP_ZZ h ON h.theNum = l.theNum JOIN BSP s ON s.ID = l.SPID JOIN SPList b ON b.theNum = s.theNum "
           "WHERE h.theKC = ? GROUP BY l.theNum, l.SPID, b.HCID",
           {"是"});
}

void recordRentalsOut(Db& db) { db.run("UPDATE HC_BZ SET theKC = ? WHERE COALESCE(theState, '') <> ?", {"否", "已摆"}); }

// The discount each existing order was priced with, from its stored amounts (the inverse of the
// total: goods × discount ÷ 100 + fees + allowance); 100 where there were no goods. Only orders
// without one are filled (the new column reads 0, never a discount), so running it again changes
// nothing.
void recordOrderDiscounts(Db& db) {
    db.run("UPDATE UOrder SET theZK = CASE WHEN COALESCE(MXh, 0) = 0 THEN 100 ELSE "
           "CAST(ROUND((COALESCE(MHJ, 0) - COALESCE(MSdf, 0) - COALESCE(MQt, 0) - COALESCE(MZR, 0)) * 100.0 / MXh) "
           "AS INTEGER) END WHERE theZK IS NULL OR theZK = 0");
}

// Returns saved before they named their item get it from the returned line of their order (the
// line of that kind and name marked returned; 0 when no line is left to tell), and the record
// that they put their goods back into stock: a return of an issued line always did then. Only
// rows without them are filled, so running it again changes nothing.
void recordItemsOfOldReturns(Db& db) {
    int lineColumns = 0;  // an older order-line table may lack the item or the return mark
    if (db.tables().contains("UO_Bill", Qt::CaseInsensitive))
        for (const ColumnInfo& c : db.columns("UO_Bill"))
            lineColumns += c.name.compare("theID", Qt::CaseInsensitive) == 0 ||
                           c.name.compare("theTH", Qt::CaseInsensitive) == 0;
    if (lineColumns == 2)
        db.run("UPDATE UO_TH SET theID = COALESCE((SELECT MIN(b.theID) FROM UO_Bill b WHERE b.theNum = UO_TH.theNum "
               "AND b.theType = UO_TH.theType AND b.theName = UO_TH.theName AND b.theTH = '是'), 0) "
               "WHERE theID IS NULL OR theID = 0");
    db.run("UPDATE UO_TH SET theKC = '是' WHERE theKC IS NULL OR theKC = ''");
}

// The digits of every phone already stored, once per distinct phone. Only rows without them are
// filled, so running it again changes nothing. A person table older than its phones has none.
void fillPhoneDigits(Db& db) {
    bool hasPhones = false;
    for (const ColumnInfo& c : db.columns("BCustom")) hasPhones |= c.name.compare("CPhone", Qt::CaseInsensitive) == 0;
    if (!hasPhones) return;
    const QStringList phones = db.column("SELECT DISTINCT CPhone FROM BCustom WHERE CPhone <> '' AND "
                                         "(CPhoneDigits IS NULL OR CPhoneDigits = '')");
    for (const QString& phone : phones) {
        const QString digits = phoneDigits(phone);
        if (!digits.isEmpty()) db.run("UPDATE BCustom SET CPhoneDigits = ? WHERE CPhone = ?", {digits, phone});
    }
}

// Card passwords still in the clear: members on the shop's default get '' (the default), a
// password of their own becomes a hash. Each distinct clear text is compared with the default
// once, so a million members on the default cost one comparison.
void hashCardPasswords(Db& db) {
    const QString shopDefault = db.scalar("SELECT CPass FROM BDept WHERE ID = 1").toString();
    const QString defaultHash = passwords::isHash(shopDefault) ? shopDefault : DefaultCardPasswordHash;
    db.run("UPDATE BCustom SET thePass = '' WHERE thePass IS NULL");
    for (const QString& pass : db.column("SELECT DISTINCT thePass FROM BCustom WHERE thePass <> ''")) {
        if (passwords::isHash(pass)) continue;
        if (passwords::verifyPassword(pass, defaultHash)) {
            db.run("UPDATE BCustom SET thePass = '' WHERE thePass = ?", {pass});
            continue;
        }
        for (const QString& cid : db.column("SELECT CID FROM BCustom WHERE thePass = ?", {pass}))
            db.run("UPDATE BCustom SET thePass = ? WHERE CID = ?", {passwords::hashPassword(pass), cid.toLongLong()});
    }
}

}  // namespace

const std::vector<UpgradeStep>& upgradeSteps() {
    static const std::string arrangementSale = std::string(ArrangementTrade) + ", theJJ MONEY =0";
    static const std::string arrangementSaleLine = std::string(ArrangementLine) + ", theJJ MONEY =0";
    static const std::vector<UpgradeStep> steps = {
        {1, "BDept", Add, "LDXS BIT =1"},
        {2, "BCustom", Add, "theLD INT =0"},
        {3, "UO_SK", Add, "theMD VARCHAR(10)"},
        {4, "BSP", Add, "theHYS VARCHAR(10)"},
        {5, "UO_Bill", Add, "theHYS VARCHAR(10)"},
        {6, "SUser", Add, "theM VARCHAR(2) =是, theD VARCHAR(2) =是, theE VARCHAR(2) =是"},
        {7, "BCustom", Add, "thePass VARCHAR(6) =774205"},
        {8, "BDept", Add, "DQT VARCHAR(100), theS1 VARCHAR(100), theS2 VARCHAR(20), theS3 VARCHAR(20), theDJF MONEY =1"},
        {9, "SSMS", Create, "theName VARCHAR(12), theValue VARCHAR(200)"},
        {10, "SMSList", Create,
         "theDate VARCHAR(10), theUser VARCHAR(12), CType VARCHAR(10), theNum VARCHAR(12), theType VARCHAR(12), "
         "theName VARCHAR(20), theSex VARCHAR(4), thePho VARCHAR(30), SMSName VARCHAR(12), SMSValue VARCHAR(200), "
         "theDel VARCHAR(2)"},
        {11, "STemp", Create,
         "CType VARCHAR(10), theNum VARCHAR(12), theType VARCHAR(12), theName VARCHAR(20), theSex VARCHAR(4), "
         "thePho VARCHAR(30)"},
        {12, "UBB_JH", Create,
         "theDate VARCHAR(10), H1 MONEY =0, H2 MONEY =0, H3 MONEY =0, H4 MONEY =0, Y1 MONEY =0, Y2 MONEY =0, "
         "Y3 MONEY =0, Y4 MONEY =0, F1 MONEY =0, F2 MONEY =0, Z1 MONEY =0, Z2 MONEY =0, Z3 MONEY =0, Z4 MONEY =0, "
         "T1 MONEY =0, T2 MONEY =0"},
        {13, "UO_YS", Add, "myDate VARCHAR(10), theJSR VARCHAR(10)"},
        {14, "UBB_XS", Create,
         "theDate VARCHAR(10), D1 MONEY =0, D2 MONEY =0, D3 MONEY =0, D4 MONEY =0, D5 MONEY =0, D6 MONEY =0, "
         "Y1 MONEY =0, Y2 MONEY =0, Y3 MONEY =0, Y4 MONEY =0, H1 MONEY =0, H2 MONEY =0, H3 MONEY =0, H4 MONEY =0, "
         "B1 MONEY =0, B2 MONEY =0, B3 MONEY =0, B4 MONEY =0, C1 MONEY =0, C2 MONEY =0, C3 MONEY =0, S1 MONEY =0, "
         "S2 MONEY =0"},
        {15, "UO_TH", Add, "MType VARCHAR(10), myDate VARCHAR(10)"},
        {16, "UTemp", Create, "TNum VARCHAR(12), theDate VARCHAR(10)"},
        {17, "UO_SK", Add, "TNum VARCHAR(12)"},
        {18, "UOrder", Add, "TNum VARCHAR(12)"},
        {19, "UAddMeony", Add, MyDate},
        {20, "UExchange", Add, MyDate},
        {21, "HC_In", Add, MyDate},
        {22, "HC_XS", Add, MyDate},
        {23, "HC_BS", Add, MyDate},
        {24, "HC_BY", Add, MyDate},
        {25, "HC_DB", Add, MyDate},
        {26, "SP_BS", Add, MyDate},
        {27, "SP_BY", Add, MyDate},
        {28, "SP_DB", Add, MyDate},
        {29, "SP_JH", Add, MyDate},
        {30, "SP_XS", Add, MyDate},
        {31, "SP_ZZ", Add, MyDate},
        {32, "UOrder", Add, MyDate},
        {33, "UOut", Add, MyDate},
        {34, "UA_In", Add, "myDate VARCHAR(10), theJSR VARCHAR(10)"},
        {35, "UA_Out", Add, "myDate VARCHAR(10), theJSR VARCHAR(10)"},
        {36, "HC_BZ", Create,
         "theDate VARCHAR(10), theNum VARCHAR(10), CID INT =0, theHJ MONEY =0, theYJ MONEY =0, theZJ MONEY =0, "
         "ACName VARCHAR(10), WName VARCHAR(10), theJSR VARCHAR(10), Remark VARCHAR(50), theDel VARCHAR(2), "
         "UName VARCHAR(10), MDName VARCHAR(10), BZDate VARCHAR(10), HSDate VARCHAR(10), theState VARCHAR(4)"},
        {37, "HC_BZ_List", Create,
         "theNum VARCHAR(10), HCID INT =0, HCCount INT =0, HCPrice MONEY =0, HCSum MONEY =0, Remark VARCHAR(50), "
         "theBH INT =0"},
        {38, "SBZ", Create, "theName VARCHAR(4)", seedRentalStates},
        {39, "SZD", Create,
         "theType VARCHAR(10), F01 VARCHAR(50), F02 VARCHAR(50), F03 VARCHAR(50), F04 VARCHAR(50), F05 VARCHAR(50), "
         "F06 VARCHAR(50), F07 VARCHAR(50), F08 VARCHAR(50), F09 VARCHAR(50), F10 VARCHAR(50), F11 VARCHAR(50), "
         "F12 VARCHAR(50), F13 VARCHAR(50), F14 VARCHAR(50), F15 VARCHAR(50), F16 VARCHAR(50), F17 VARCHAR(50), "
         "F18 VARCHAR(50), F19 VARCHAR(50), F20 VARCHAR(50), F21 VARCHAR(50), F22 VARCHAR(50), F23 VARCHAR(50), "
         "F24 VARCHAR(50), F25 VARCHAR(50), F26 VARCHAR(50), F27 VARCHAR(50), F28 VARCHAR(50), F29 VARCHAR(50), "
         "F30 VARCHAR(50), F31 VARCHAR(50), F32 VARCHAR(50), F33 VARCHAR(50), F34 VARCHAR(50), F35 VARCHAR(50), "
         "F36 VARCHAR(50), F37 VARCHAR(50), F38 VARCHAR(50), F39 VARCHAR(50)",
         seedPrintCaptions},
        {40, "BCustom", Add, "CMob VARCHAR(12)"},
        {41, "theTC", Create,
         "MDName VARCHAR(10), D_JD1 MONEY =0, D_JD2 MONEY =0, D_HY1 MONEY =0, D_HY2 MONEY =0, D_DS1 MONEY =0, "
         "D_DS2 MONEY =0"},
        {42, "BOutMX", Create, "theType VARCHAR(10), theMX VARCHAR(10), Remark VARCHAR(50), theState VARCHAR(4)"},
        {43, "UOut", Add, "theMX VARCHAR(10)"},
        {44, "SPKC", Create, "SPID INT =0, SPCount INT =0, WName VARCHAR(10)"},
        {45, "SP_ZZ", Create,
         "theDate VARCHAR(10), theNum VARCHAR(10), HCName VARCHAR(10), HYName VARCHAR(10), theHYJS VARCHAR(10), "
         "Remark VARCHAR(50), theDel VARCHAR(2), UName VARCHAR(10), MDName VARCHAR(10)"},
        {46, "SP_ZZ_List", Create, ArrangementLine},
        {47, "SP_BS", Create, ArrangementMove},
        {48, "SP_BS_List", Create, ArrangementLine},
        {49, "SP_BY", Create, ArrangementMove},
        {50, "SP_BY_List", Create, ArrangementLine},
        {51, "SP_DB", Create,
         "theDate VARCHAR(10), theNum VARCHAR(10), DBName VARCHAR(10), WName VARCHAR(10), theJSR VARCHAR(10), "
         "Remark VARCHAR(50), theDel VARCHAR(2), UName VARCHAR(10), MDName VARCHAR(10)"},
        {52, "SP_DB_List", Create, ArrangementLine},
        {53, "SP_JH", Create, ArrangementTrade},
        {54, "SP_JH_List", Create, ArrangementLine},
        {55, "SP_XS", Create, arrangementSale.c_str()},
        {56, "SP_XS_List", Create, arrangementSaleLine.c_str()},
        {57, "BDept", Add, "DKC BIT =1, DSJ BIT =1, FKC BIT =1"},
        {58, "STime", Create, "theName VARCHAR(4)", seedTimesOfDay},
        {59, "SDDState", Create, "theName VARCHAR(4)", seedOrderStates},
        {60, "SHCUnit", Create, "theName VARCHAR(4)", seedMaterialUnits},
        {61, "SSPUnit", Create, "theName VARCHAR(4)", seedArrangementUnits},
        {62, "HC_DB_List", Add, "HCPrice MONEY =0"},
        {63, "UO_SK", Add, "UName VARCHAR(10)"},
        {64, "HC_In", Add, StoreAndHandler},
        {65, "HC_BS", Add, StoreAndHandler},
        {66, "HC_BY", Add, StoreAndHandler},
        {67, "HC_DB", Add, StoreAndHandler},
        {68, "HC_XS", Add, StoreAndHandler},
        {69, "BArtificer", Add, "MDName VARCHAR(10)"},
        {70, "Units", Add, "MDName VARCHAR(10), alter UName VARCHAR(50), alter U_Add VARCHAR(50)"},
        {71, "MDLevel", Create, "UName VARCHAR(12), MDName VARCHAR(10)"},
        {72, "UO_YS", Create,
         "theDate VARCHAR(10), theNum VARCHAR(12), MDName VARCHAR(10), theType VARCHAR(10), theMoney MONEY =0, "
         "InName VARCHAR(10), Remark VARCHAR(50)"},
        {73, "UO_TH", Create,
         "theDate VARCHAR(10), theNum VARCHAR(12), theType VARCHAR(4), theName VARCHAR(20), theUnit VARCHAR(4), "
         "thePrice MONEY =0, theCount INT =0, theMoney MONEY =0, MDName VARCHAR(10), UName VARCHAR(10), "
         "InName VARCHAR(10), theCK VARCHAR(10), Remark VARCHAR(50)"},
        {74, "UO_TH", Add, "InName VARCHAR(10), theCK VARCHAR(10)"},
        {75, "BStore", Add, "theCK VARCHAR(10), theBZ VARCHAR(4)"},
        {76, "BWare", Create, "theName VARCHAR(10), thePhone VARCHAR(30), theAdd VARCHAR(50), Remark VARCHAR(50)"},
        {77, "BWare", Add, "MDName VARCHAR(10)"},
        {78, "BHC", Add, "theState VARCHAR(4) =启用"},
        {79, "UAddMeony", Add, "theNum VARCHAR(10)"},
        {80, "UOut", Add, "theNum VARCHAR(10)"},
        {81, "UAList", Add, "theT VARCHAR(20), theNum VARCHAR(20)"},
        {82, "HC_BY", Create,
         "theDate VARCHAR(10), theNum VARCHAR(10), HName VARCHAR(10), Remark VARCHAR(50), UName VARCHAR(10), "
         "theDel VARCHAR(2)"},
        {83, "HC_BY_List", Create,
         "theNum VARCHAR(10), HCID INT, HCCount INT, HCPrice MONEY, Remark VARCHAR(50), theBH INT"},
        {84, "SDJ", Create, "theT VARCHAR(20), theName VARCHAR(20)", seedDocumentTitles},
        {85, "HC_In_List", Add, LineNumber},
        {86, "HC_DB_List", Add, LineNumber},
        {87, "HC_BS_List", Add, LineNumber},
        {88, "HC_XS_List", Add, LineNumber},
        {89, "SPList", Add, "theBH INT =0, HCPrice MONEY =0"},
        {90, "BSP", Add,
         "theXS VARCHAR(2) =否, theCount INT =0, theJJ MONEY =0, theState VARCHAR(4) =启用, theCK VARCHAR(10), "
         "theKC VARCHAR(2) =是, theHY VARCHAR(100), alter Remark VARCHAR(100)"},
        {91, "UOut", Add, "theDel VARCHAR(2) =否"},
        {92, "BPrint", Add,
         "D_LY BIT =0, HC_BY BIT =0, SP_ZZ BIT =0, SP_JH BIT =0, SP_XS BIT =0, SP_DB BIT =0, SP_BS BIT =0, "
         "SP_BY BIT =0, C_CZ BIT =0, C_DH BIT =0, FKD BIT =0, SKD BIT =0, HC_BZ BIT =0, D_A BIT =0"},
        {93, "UO_Bill", Add,
         "theBH VARCHAR(10), myBH INT =0, theMD VARCHAR(10), SNum VARCHAR(16), alter Remark VARCHAR(100), "
         "theTH VARCHAR(2) =否, theCK VARCHAR(2) =是, CKDate VARCHAR(10)"},
        {94, "UOrder", Add,
         "theDX VARCHAR(50), theKC VARCHAR(2) =是, CType VARCHAR(10), theTZ VARCHAR(2), theJK VARCHAR(2), "
         "alter YTime VARCHAR(20), WName VARCHAR(10)"},
        {95, "BPrint", Create, "D_DD BIT =0, D_QSD BIT =0, D_LY BIT =0, D_XP BIT =0, HC_JH BIT =0, HC_XS BIT =0, "
                               "HC_DB BIT =0, HC_BS BIT =0"},
        {96, "BHC", Add, "theXS MONEY =0, alter Remark VARCHAR(100)"},
        {97, "AType", Create, "theName VARCHAR(10), Remark VARCHAR(50), theState VARCHAR(4) =启用"},
        {98, "SUser", Add, "alter UPass VARCHAR(200)", hashClearTextPasswords},
        {99, "BC_JF", Create,
         "CID INT =0, theDate VARCHAR(10), theJF REAL =0, theType VARCHAR(10), theNum VARCHAR(20), "
         "UName VARCHAR(10), MDName VARCHAR(10)"},
        {100, "BDept", Add, "CPass VARCHAR(200)", seedDefaultCardPassword},
        {101, "BCustom", Add, "alter thePass VARCHAR(200)", hashCardPasswords},
        {102, "STemp", Add, "theClient VARCHAR(40)"},
        {103, "KC_JL", Create,
         "theKind VARCHAR(4), ItemID INT =0, WName VARCHAR(10), theCount INT =0, theDate VARCHAR(10), "
         "UName VARCHAR(10), MDName VARCHAR(10), theType VARCHAR(10)"},
        {104, "BHC", Add, "", dropNarrowCatalogueIndexes},
        {105, "UAList", Add, "SKID INT =0"},
        {106, StockDocuments[0], Add, StockRecord, recordStockOfOldDocuments},
        {107, StockDocuments[1], Add, StockRecord, recordStockOfOldDocuments},
        {108, StockDocuments[2], Add, StockRecord, recordStockOfOldDocuments},
        {109, StockDocuments[3], Add, StockRecord, recordStockOfOldDocuments},
        {110, StockDocuments[4], Add, StockRecord, recordStockOfOldDocuments},
        {111, StockDocuments[5], Add, StockRecord, recordStockOfOldDocuments},
        {112, StockDocuments[6], Add, StockRecord, recordStockOfOldDocuments},
        {113, StockDocuments[7], Add, StockRecord, recordStockOfOldDocuments},
        {114, StockDocuments[8], Add, StockRecord, recordStockOfOldDocuments},
        {115, StockDocuments[9], Add, StockRecord, recordStockOfOldDocuments},
        {116, StockDocuments[10], Add, StockRecord, recordStockOfOldDocuments},
        {117, StockDocuments[11], Add, StockRecord, recordStockOfOldDocuments},
        {118, "UOrder", Add, "theVer INT =0, theZK INT", recordOrderDiscounts},
        {119, "BCustom", Add, "theVer INT =0"},
        {120, "SUser", Add, "theFirst VARCHAR(2) =否"},
        {121, "SAttempt", Create, "theKind VARCHAR(10), theKey VARCHAR(40), theCount INT =0, theLast VARCHAR(19)"},
        {122, "BCustom", Add, "CPhoneDigits VARCHAR(30)", fillPhoneDigits},
        {123, "UAList", Add, "", dropLedgerDateIndex},
        {124, "BCustom", Add, "", dropNameIndexesWithoutKey},
        {125, "UOrder", Add, "", dropOrderListIndexesWithoutKey},
        {126, "UO_SK", Add, "", dropReceiptListIndexesWithoutKey},
        {127, "UOrder_Bad", Add, "", dropBadDebtDateIndex},
        {128, "UAddMeony", Add, "", dropTopUpDateIndex},
        {131, "UO_TH", Add, "theID INT =0, theKC VARCHAR(2)", recordItemsOfOldReturns},
        {135, "theTC", Add, "", keepOneCommissionRowPerStore},
        {145, "HC_BZ", Add, "", recordRentalsOut},
        {149, "KC_JL", Add, "theTime VARCHAR(19)"},
        {150, "SP_ZZ_HC", Create, "theNum VARCHAR(12), SPID INT =0, HCID INT =0, HCCount INT =0",
         recordMaterialsOfOldProductions},
        {155, "SP_BS_HC", Create, "theNum VARCHAR(12), SPID INT =0, HCID INT =0, HCCount INT =0"},
        {160, "BDept", Add,
         "theSKey VARCHAR(20) =wendal, theSChan VARCHAR(20) =7935, theMHost VARCHAR(100), theMPort INT =465, "
         "theMSec VARCHAR(10) =ssl"},
        {161, "SMSList", Add, "alter SMSValue VARCHAR(260)"},
        {175, "BCustom", Add, "", dropPersonKindIndexWithoutDays},
        {176, "UO_Bill", Add, "", dropLineNumberIndex},
        {177, "UO_SK", Add, "", dropReceiptDateIndexWithoutAmounts},
    };
    return steps;
}

const std::vector<RetiredIndex>& retiredIndexes() {
    // Member birthdays and anniversaries first had indexes of the date alone, members one by name
    // alone; the catalogues' category-and-name indexes are dropped by step 104 from version 6 on,
    // the ledger's date index by step 123 from version 12 on, the persons' name-order indexes without
    // the key by step 124 from version 13 on, the order, receipt, bad-debt and top-up list indexes
    // without the key by steps 125–128 from version 14 on, the commission settings' plain index of
    // the store by step 135 from version 15 on (the unique one has its name), the persons' index of
    // kind and key, the lines' index of the number and the receipts' index of date and key by steps
    // 175–177 from version 16 on.
    static const std::vector<RetiredIndex> indexes = {
        {"BCustom", index({"CBir"})},         {"BCustom", index({"NLBir"})},
        {"BCustom", index({"CName"})},        {"BC_JN", index({"JNBir"})},
        {"BHC", index({"theType", "theName"})}, {"BSP", index({"theType", "theName"})},
        {"UAList", index({"theDate"})},
        {"BCustom", index({"theType", "theDel", "CName"})}, {"BCustom", index({"theType", "CName"})},
        {"UOrder", index({"MDName", "theState", "theDel"})}, {"UOrder", index({"MDName", "theHQ", "theDel"})},
        {"UOrder", index({"MDName", "theDel", "theNum"})},   {"UOrder", index({"theDel", "myDate"})},
        {"UO_SK", index({"theNum"})},                        {"UO_SK", index({"theDate"})},
        {"UOrder_Bad", index({"theDate"})},                  {"UAddMeony", index({"theDate"})},
        {"theTC", index({"MDName"})},
        {"BCustom", index({"theType", "CID"})}, {"UO_Bill", index({"theNum"})},
        {"UO_SK", index({"theDate", "ID"})},
    };
    return indexes;
}

}  // namespace fv::schema
