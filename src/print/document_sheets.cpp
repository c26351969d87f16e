/*
 * Declares every printable document sheet as data: 17 SheetDeclarations. Each gives a header
 * statement and the layout of its header and footer fields, and most also give a line statement
 * whose columns line up with their column list. Families of similar documents come from builder
 * functions that differ only by table, captions and words. The list is built once into a static
 * vector, which both the lookup by table and the PrintedKind list read.
 */
#include "print/document_sheets.h"

namespace fv::print {

namespace {

// This condition is appended to most header statements so that only rows whose theDel is '否'
// print. It refers to the alias H, so every statement using it names its header table H.
const QString Live = QStringLiteral(" AND H.theDel = '否'");

// 收款单 and 付款单: the ruled grid of the partner, date and number, the amount, method, handler
// and store, the remark and the moment of printing; no line table.
SheetDeclaration partnerMoneySheet(const QString& name, const QString& table, const QString& partner,
                                   const QString& verb) {
    // Every ruled row adds up to 4 spans (2 + 1 + 1, four fields of 1, 2 + 2). Each span is
    // therefore 47.5 mm, so the vertical rules of all rows line up.
    return {.name = name,
            .caption = verb + "单",
            .table = table,
            .titleKind = table,
            .headerSql = "SELECT U.UName AS partner, H.myDate AS docdate, H.theNum AS num, H.theMoney AS amount, "
                         "H.ACName AS method, H.theJSR AS handler, H.MDName AS store, H.Remark AS remark FROM " +
                         table + " H LEFT JOIN Units U ON U.ID = H.CID WHERE H.theNum = ?" + Live,
            .header = {{{partner, "partner", false, 2}, {verb + "日期", "docdate"}, {verb + "单号", "num"}},
                       {{verb + "金额", "amount", true}, {verb + "方式", "method"}, {"经手人员", "handler"},
                        {"门店名称", "store"}},
                       {{verb + "备注", "remark", false, 2}, {"制单时间", PrintedAt, false, 2}}},
            .ruled = true};
}

// The lines of a material document whose table keeps no amount: price × quantity.
QString unpricedMaterialLines(const QString& table) {
    // The eight columns follow pricedLineColumns' order. The amount is computed in SQL as count ×
    // price, because these tables store none. The list table is the header table's name plus
    // "_List".
    return "SELECT L.theBH, M.theNum, M.theName, M.theUnit, L.HCCount, L.HCPrice, L.HCCount * L.HCPrice, L.Remark "
           "FROM " + table + "_List L LEFT JOIN BHC M ON M.ID = L.HCID WHERE L.theNum = ? ORDER BY L.theBH, L.ID";
}

// 花材报损单 and 花材报溢单: handler, warehouse, date and number over the lines, the remark under them.
SheetDeclaration materialStockSheet(const QString& name, const QString& table, const QString& verb) {
    // There is one plain header row of four equal fields, 47.5 mm each. The remark and print
    // moment each take a footer row of their own.
    return {.name = name,
            .caption = "花材" + verb + "单",
            .table = table,
            .titleKind = table,
            .headerSql = "SELECT H.theJSR AS handler, H.HName AS warehouse, H.myDate AS docdate, H.theNum AS num, "
                         "H.Remark AS remark FROM " + table + " H WHERE H.theNum = ?" + Live,
            .header = {{{"经手人：", "handler"}, {"仓库名称：", "warehouse"}, {verb + "日期：", "docdate"},
                        {"单号：", "num"}}},
            .linesSql = unpricedMaterialLines(table),
            .columns = pricedLineColumns("花材"),
            .footer = {{{"备注：", "remark"}}, {{"制单时间：", PrintedAt}}}};
}

// The lines of an arrangement document (no stored amount): price × quantity.
QString arrangementLines(const QString& table) {
    // This is the same column order as the material lines, but it joins BSP on SPID and multiplies
    // SPCount by SPPrice.
    return "SELECT L.theBH, M.theNum, M.theName, M.theUnit, L.SPCount, L.SPPrice, L.SPCount * L.SPPrice, L.Remark "
           "FROM " + table + "_List L LEFT JOIN BSP M ON M.ID = L.SPID WHERE L.theNum = ? ORDER BY L.theBH, L.ID";
}

// 花艺进货单 and 花艺销售单: the partner, date and number over the lines, the money under them.
SheetDeclaration arrangementTradeSheet(const QString& name, const QString& table, const QString& verb,
                                       const QString& partner, const QString& paid, const QString& owed,
                                       const QString& method) {
    // The wording words (verb, partner, paid, owed, method) are the only differences between the
    // purchase and the sale form. The header statement selects the same aliases for both, so the
    // footer fields can name them as they are.
    return {.name = name,
            .caption = "花艺" + verb + "单",
            .table = table,
            .titleKind = table,
            .headerSql = "SELECT U.UName AS partner, H.myDate AS docdate, H.theNum AS num, H.theHJ AS total, "
                         "H.theMoney AS paid, H.theYE AS owed, H.ACName AS method, H.theJSR AS handler, "
                         "H.WName AS warehouse, H.Remark AS remark FROM " + table +
                         " H LEFT JOIN Units U ON U.ID = H.CID WHERE H.theNum = ?" + Live,
            .header = {{{partner + "：", "partner"}, {verb + "日期：", "docdate"}, {"单号：", "num"}}},
            .linesSql = arrangementLines(table),
            .columns = pricedLineColumns("花艺"),
            .footer = {{{"合计金额：", "total", true}, {paid + "：", "paid", true}, {owed + "：", "owed", true},
                        {method + "：", "method"}},
                       {{"经手人：", "handler"}, {"仓库名称：", "warehouse"}, {"备注：", "remark", false, 2}},
                       {{"制单时间：", PrintedAt}}}};
}

// 花艺报损单 and 花艺报溢单, laid out as the material ones.
SheetDeclaration arrangementStockSheet(const QString& name, const QString& table, const QString& verb) {
    // This matches materialStockSheet except that it reads the WName warehouse column and uses
    // arrangementLines.
    return {.name = name,
            .caption = "花艺" + verb + "单",
            .table = table,
            .titleKind = table,
            .headerSql = "SELECT H.theJSR AS handler, H.WName AS warehouse, H.myDate AS docdate, H.theNum AS num, "
                         "H.Remark AS remark FROM " + table + " H WHERE H.theNum = ?" + Live,
            .header = {{{"经手人：", "handler"}, {"仓库名称：", "warehouse"}, {verb + "日期：", "docdate"},
                        {"单号：", "num"}}},
            .linesSql = arrangementLines(table),
            .columns = pricedLineColumns("花艺"),
            .footer = {{{"备注：", "remark"}}, {{"制单时间：", PrintedAt}}}};
}

// Designated initializers have to follow the member order of SheetDeclaration: name, caption,
// table, titleKind, title, headerSql, header, ruled, linesSql, columns, footer. Members left out
// keep their defaults, so an empty linesSql means no line table and an empty titleKind means the
// fixed title is used.
std::vector<SheetDeclaration> declarations() {
    using Kind = SheetColumn::Kind;
    // Purchase, material sale and rental read the stored HCSum as the line amount, while the other
    // material sheets compute it. The rental omits the Live filter. The arrangement sheet orders
    // its header by ID, because only the first row is printed, and its six columns also total 190
    // mm. The exchange binds its key through CAST(? AS INTEGER). Every ruled grid row in
    // stored-value and exchange totals 4 spans, and the empty column of 会员签名 leaves a blank box.
    return {
        {.name = "purchase",
         .caption = "花材进货单",
         .table = "HC_In",
         .titleKind = "HC_In",
         .headerSql = "SELECT U.UName AS partner, H.myDate AS docdate, H.theNum AS num, H.theHJ AS total, "
                      "H.theMoney AS paid, H.theYE AS owed, H.ACName AS method, H.theJSR AS handler, "
                      "H.HName AS warehouse, H.Remark AS remark FROM HC_In H LEFT JOIN Units U ON U.ID = H.CID "
                      "WHERE H.theNum = ?" + Live,
         .header = {{{"供货商：", "partner"}, {"进货日期：", "docdate"}, {"单号：", "num"}}},
         .linesSql = "SELECT L.theBH, M.theNum, M.theName, M.theUnit, L.HCCount, L.HCPrice, L.HCSum, L.Remark "
                     "FROM HC_In_List L LEFT JOIN BHC M ON M.ID = L.HCID WHERE L.theNum = ? ORDER BY L.theBH, L.ID",
         .columns = pricedLineColumns("花材"),
         .footer = {{{"合计金额：", "total", true}, {"实付金额：", "paid", true}, {"应付金额：", "owed", true},
                     {"付款方式：", "method"}},
                    {{"经手人：", "handler"}, {"仓库名称：", "warehouse"}, {"备注：", "remark", false, 2}},
                    {{"制单时间：", PrintedAt}}}},
        {.name = "material-sale",
         .caption = "花材销售单",
         .table = "HC_XS",
         .titleKind = "HC_XS",
         .headerSql = "SELECT U.UName AS partner, H.myDate AS docdate, H.theNum AS num, H.theHJ AS total, "
                      "H.theMoney AS received, H.theYE AS owed, H.ACName AS method, H.UName AS handler, "
                      "H.HName AS warehouse, H.Remark AS remark FROM HC_XS H LEFT JOIN Units U ON U.ID = H.CID "
                      "WHERE H.theNum = ?" + Live,
         .header = {{{"客户名称：", "partner"}, {"销售日期：", "docdate"}, {"单号：", "num"}}},
         .linesSql = "SELECT L.theBH, M.theNum, M.theName, M.theUnit, L.HCCount, L.HCPrice, L.HCSum, L.Remark "
                     "FROM HC_XS_List L LEFT JOIN BHC M ON M.ID = L.HCID WHERE L.theNum = ? ORDER BY L.theBH, L.ID",
         .columns = pricedLineColumns("花材"),
         .footer = {{{"合计金额：", "total", true}, {"实收金额：", "received", true}, {"应收金额：", "owed", true},
                     {"收款方式：", "method"}},
                    {{"经手人：", "handler"}, {"仓库名称：", "warehouse"}, {"备注：", "remark", false, 2}},
                    {{"制单时间：", PrintedAt}}}},
        // The rental: its two dates and state in the header, deposit and rent in the footer; a
        // voided rental prints too.
        {.name = "rental",
         .caption = "花材摆租单",
         .table = "HC_BZ",
         .titleKind = "HC_BZ",
         .headerSql = "SELECT U.UName AS partner, H.BZDate AS docdate, H.HSDate AS until, H.theState AS state, "
                      "H.theNum AS num, H.theHJ AS total, H.theYJ AS deposit, H.theZJ AS rent, H.ACName AS method, "
                      "H.theJSR AS handler, H.WName AS warehouse, H.Remark AS remark FROM HC_BZ H "
                      "LEFT JOIN Units U ON U.ID = H.CID WHERE H.theNum = ?",
         .header = {{{"客户名称：", "partner"}},
                    {{"摆租日期：", "docdate"}, {"回收日期：", "until"}, {"摆租状态：", "state"}, {"单号：", "num"}}},
         .linesSql = "SELECT L.theBH, M.theNum, M.theName, M.theUnit, L.HCCount, L.HCPrice, L.HCSum, L.Remark "
                     "FROM HC_BZ_List L LEFT JOIN BHC M ON M.ID = L.HCID WHERE L.theNum = ? ORDER BY L.theBH, L.ID",
         .columns = pricedLineColumns("花材"),
         .footer = {{{"合计金额：", "total", true}, {"押金：", "deposit", true}, {"租金：", "rent", true},
                     {"收款方式：", "method"}},
                    {{"经手人：", "handler"}, {"仓库名称：", "warehouse"}, {"备注：", "remark", false, 2}},
                    {{"制单时间：", PrintedAt}}}},
        {.name = "material-transfer",
         .caption = "花材调拨单",
         .table = "HC_DB",
         .titleKind = "HC_DB",
         .headerSql = "SELECT H.OName AS source, H.HName AS destination, H.myDate AS docdate, H.theNum AS num, "
                      "H.UName AS handler, H.Remark AS remark FROM HC_DB H WHERE H.theNum = ?" + Live,
         .header = {{{"调拨名称：", "source"}, {"入库名称：", "destination"}, {"调拨日期：", "docdate"},
                     {"单号：", "num"}}},
         .linesSql = unpricedMaterialLines("HC_DB"),
         .columns = pricedLineColumns("花材"),
         .footer = {{{"经手人：", "handler"}, {"备注：", "remark", false, 2}}, {{"制单时间：", PrintedAt}}}},
        materialStockSheet("material-loss", "HC_BS", "报损"),
        materialStockSheet("material-overflow", "HC_BY", "报溢"),
        arrangementTradeSheet("arrangement-purchase", "SP_JH", "进货", "供货商", "实付金额", "应付金额", "付款方式"),
        arrangementTradeSheet("arrangement-sale", "SP_XS", "销售", "客户名称", "实收金额", "应收金额", "收款方式"),
        {.name = "arrangement-transfer",
         .caption = "花艺调拨单",
         .table = "SP_DB",
         .titleKind = "SP_DB",
         .headerSql = "SELECT H.DBName AS source, H.WName AS destination, H.myDate AS docdate, H.theNum AS num, "
                      "H.theJSR AS handler, H.Remark AS remark FROM SP_DB H WHERE H.theNum = ?" + Live,
         .header = {{{"调拨仓库：", "source"}, {"入库仓库：", "destination"}, {"调拨日期：", "docdate"},
                     {"单号：", "num"}}},
         .linesSql = arrangementLines("SP_DB"),
         .columns = pricedLineColumns("花艺"),
         .footer = {{{"经手人：", "handler"}, {"备注：", "remark", false, 2}}, {{"制单时间：", PrintedAt}}}},
        arrangementStockSheet("arrangement-loss", "SP_BS", "报损"),
        arrangementStockSheet("arrangement-overflow", "SP_BY", "报溢"),
        // 花艺制作单: the two warehouses over the lines, the florist under them.
        {.name = "production",
         .caption = "花艺制作单",
         .table = "SP_ZZ",
         .titleKind = "SP_ZZ",
         .headerSql = "SELECT H.HCName AS materials, H.HYName AS arrangements, H.myDate AS docdate, H.theNum AS num, "
                      "H.theHYJS AS florist, H.Remark AS remark FROM SP_ZZ H WHERE H.theNum = ?" + Live,
         .header = {{{"花材仓库：", "materials"}, {"花艺仓库：", "arrangements"}, {"制作日期：", "docdate"},
                     {"单号：", "num"}}},
         .linesSql = "SELECT L.theBH, M.theNum, M.theName, M.theUnit, L.SPCount, L.SPPrice, L.SPCount * L.SPPrice, "
                     "L.Remark FROM SP_ZZ_List L LEFT JOIN BSP M ON M.ID = L.SPID WHERE L.theNum = ? "
                     "ORDER BY L.theBH, L.ID",
         .columns = pricedLineColumns("花艺"),
         .footer = {{{"花艺师：", "florist"}, {"备注：", "remark", false, 2}}, {{"制单时间：", PrintedAt}}}},
        partnerMoneySheet("receipt-voucher", "UA_In", "客户名称", "收款"),
        partnerMoneySheet("payment-voucher", "UA_Out", "供货商家", "付款"),
        // The arrangement's bill of materials, without prices.
        {.name = "arrangement",
         .caption = "花艺单",
         .table = "BSP",
         .titleKind = "BSP",
         .headerSql = "SELECT theType AS category, theName AS name, theUnit AS unit, theMoney AS price, "
                      "theNum AS code, theHY AS meaning, Remark AS remark FROM BSP H WHERE theNum = ?" + Live +
                      " ORDER BY ID",
         .header = {{{"分类：", "category"}, {"名称：", "name"}, {"单位：", "unit"}, {"单价：", "price", true},
                     {"编号：", "code"}}},
         .linesSql = "SELECT L.theBH, M.theNum, M.theName, M.theUnit, L.HCCount, L.Remark FROM SPList L "
                     "LEFT JOIN BHC M ON M.ID = L.HCID WHERE L.theNum = ? ORDER BY L.theBH, L.ID",
         .columns = {{"序号", 10, Kind::Count}, {"花材编号", 30}, {"花材名称", 50}, {"单位", 10},
                     {"数量", 20, Kind::Count}, {"备注", 70}},
         .footer = {{{"花语：", "meaning"}}, {{"备注：", "remark"}}, {{"制单时间：", PrintedAt}}}},
        // The member's stored-value document: the top-up in a ruled grid with the balance after
        // it and a box for the member's signature, and the shop's address and phone under it.
        {.name = "stored-value",
         .caption = "会员储值单",
         .table = "UAddMeony",
         .title = "会员储值单",
         .headerSql = "SELECT c.CNum AS card, c.CName AS member, H.theNum AS num, H.myDate AS docdate, "
                      "H.AMoney AS amount, H.ZMoney AS bonus, H.ZType AS method, H.UName AS handler, "
                      "H.Remark AS remark, c.AMoney AS balance, H.MDName AS store, d.DAdd AS address, "
                      "d.DPhone AS phone FROM UAddMeony H JOIN BCustom c ON c.CID = H.CID "
                      "LEFT JOIN BDept d ON d.ID = 1 WHERE H.theNum = ?" + Live,
         .header = {{{"会员卡号", "card"}, {"会员姓名", "member"}, {"储值单号", "num"}, {"储值日期", "docdate"}},
                    {{"储值金额", "amount", true}, {"赠送金额", "bonus", true}, {"收款方式", "method"},
                     {"卡内余额", "balance", true}},
                    {{"经手人员", "handler"}, {"门店名称", "store"}, {"储值备注", "remark", false, 2}},
                    {{"制单时间", PrintedAt, false, 2}, {"会员签名", "", false, 2}}},
         .ruled = true,
         .footer = {{{"地址：", "address", false, 2}, {"电话：", "phone"}}}},
        // The member's exchange document, laid out as the stored-value one: the exchange with the
        // points left after it. An exchange has no number of its own: it is printed by its key.
        {.name = "exchange",
         .caption = "会员兑换单",
         .table = "UExchange",
         .title = "会员兑换单",
         .headerSql = "SELECT c.CNum AS card, c.CName AS member, H.myDate AS docdate, H.EMoney AS points, "
                      "H.EMemo AS content, c.theJF AS balance, H.UName AS handler, H.MDName AS store, "
                      "H.Remark AS remark, d.DAdd AS address, d.DPhone AS phone FROM UExchange H "
                      "JOIN BCustom c ON c.CID = H.CID LEFT JOIN BDept d ON d.ID = 1 "
                      "WHERE H.ID = CAST(? AS INTEGER)" + Live,
         .header = {{{"会员卡号", "card"}, {"会员姓名", "member"}, {"兑换日期", "docdate"}, {"兑换积分", "points"}},
                    {{"兑换内容", "content", false, 2}, {"剩余积分", "balance"}, {"经手人员", "handler"}},
                    {{"门店名称", "store"}, {"兑换备注", "remark", false, 3}},
                    {{"制单时间", PrintedAt, false, 2}, {"会员签名", "", false, 2}}},
         .ruled = true,
         .footer = {{{"地址：", "address", false, 2}, {"电话：", "phone"}}}},
    };
}

}  // namespace

const std::vector<SheetDeclaration>& documentSheets() {
    // The vector is built on the first call and lives until the program exits, so references into
    // it stay valid; C++ guarantees that this initialisation happens once even under concurrent
    // first calls.
    static const std::vector<SheetDeclaration> sheets = declarations();
    return sheets;
}

QString sheetKindOfTable(const QString& table) {
    // Each table appears in only one declaration, so the first match is the only one.
    for (const SheetDeclaration& sheet : documentSheets())
        if (sheet.table == table) return sheet.name;
    // A table without a declared sheet gives an empty kind name.
    return {};
}

std::vector<PrintedKind> documentSheetKinds() {
    // The result has one PrintedKind per declaration, in declaration order, carrying the name, the
    // caption and a reader.
    std::vector<PrintedKind> kinds;
    for (const SheetDeclaration& sheet : documentSheets())
        kinds.push_back({sheet.name, sheet.caption, [&sheet](Db& db, const QString& number, const PrintMoment& moment) {
                             // The reader returns nothing when the header statement finds no row
                             // for the number.
                             return readDocumentSheet(db, sheet, number, moment);
                         }});
    return kinds;
}

}  // namespace fv::print
