// The shop every order test starts from: a member with a balance, two materials and an
// arrangement whose bill uses both, stocked in one warehouse; and a typical member order.
#pragma once

#include "data/money.h"
#include "orders/order.h"
#include "orders/posting.h"
#include "support/test_db.h"

namespace fv::orders::test {

// The actor passed to every posting and action here; lines issued under it are dated with its
// first value, 2026-02-14, the day after memberOrder's order date.
inline const Actor Clerk{"2026-02-14", "小张", "总店"};
// Every stock row and order line names this one warehouse, so every stock count in the tests reads
// it.
inline const QString Warehouse = "总店仓库";

using fv::test::yuan;

class OrderTest : public fv::test::DbTest {
protected:
    // Builds the shop in dependency order: the member, then the materials, then the arrangement
    // whose bill names them, then its stock.
    void SetUp() override {
        fv::test::DbTest::SetUp();
        freshDatabase();
        // A member with discount 90 and points ratio 10, the terms memberOrder copies, and 200 on
        // the card; insert returns the new row's CID.
        member = db->insert(
            "INSERT INTO BCustom (CNum, CName, CSex, CPhone, theType, theDel, CType, theZK, theJFType, AMoney) "
            "VALUES ('HY1', '张三', '男', '13800000001', '会员', '否', '普通', 90, 10, ?)",
            {yuan("200").toVariant()}, "CID");
        // A top-up row for the same 200 that the member row holds as AMoney.
        db->run("INSERT INTO UAddMeony (CID, theNum, AMoney, ZMoney, theDel) VALUES (?, 'CZ1', ?, 0, '否')",
                {member, yuan("200").toVariant()});
        // Roses cost 2, sell at 6.5 and start with 50 in stock; ribbon costs 1, sells at 3 and
        // starts with 20.
        rose = material("1001", "红玫瑰", "2", "6.5", 50);
        ribbon = material("1002", "丝带", "1", "3", 20);
        bouquet = db->insert("INSERT INTO BSP (theNum, theName, theUnit, theMoney, theJJ, theType, theDel, theState) "
                             "VALUES ('2001', '浪漫花束', '束', ?, ?, '花束', '否', '启用')",
                             {yuan("88").toVariant(), yuan("30").toVariant()});
        // The bouquet's bill lists 3 roses, then 1 ribbon, with theBH giving each its place.
        db->run("INSERT INTO SPList (theNum, HCID, HCCount, theBH) VALUES ('2001', ?, 3, 1), ('2001', ?, 1, 2)",
                {rose, ribbon});
        // Five made-up bouquets in stock: an order taken from stock takes its 2 bouquets from
        // here, leaving 3, and its 5 roses from HCKC, leaving 45.
        db->run("INSERT INTO SPKC (SPID, SPCount, WName) VALUES (?, 5, ?)", {bouquet, Warehouse});
    }
    // Adds a material with its stock row in Warehouse and returns the material's id.
    qint64 material(const char* code, const char* name, const char* cost, const char* price, int stock) {
        const qint64 id = db->insert(
            "INSERT INTO BHC (theNum, theName, theUnit, theJJ, theFJ, theDel, theState) VALUES (?, ?, '支', ?, ?, '否', '启用')",
            {code, QString::fromUtf8(name), yuan(cost).toVariant(), yuan(price).toVariant()});
        db->run("INSERT INTO HCKC (HCID, HCCount, HName) VALUES (?, ?, ?)", {id, stock, Warehouse});
        return id;
    }

    // A member order: 2 bouquets at 88 and 5 roses at 6.5 (goods 208.5), 90 % = 187.65, delivery
    // fee 10, allowance −7.65: total 190; paid 190 in cash.
    Order memberOrder() const {
        Order o;
        o.orderDate = "2026-02-13";
        o.memberId = member;
        o.cardNumber = "HY1";
        o.memberType = "普通";
        o.discount = "90";
        o.pointsRatio = "10";
        o.DName = "张三", o.DSex = "男", o.DPhone = "13800000001";
        o.SName = "李四", o.SSex = "女", o.SPhone = "13900000002";
        o.SArea = "东城", o.SAdd = "花园路 1 号", o.YYt = "爱情", o.YWP = "恋人";
        o.YDate = "2026-02-14", o.timeSlot = "下午", o.timeText = "3点";
        o.YLY = "情人节快乐";
        o.deliveryFee = "10", o.allowance = "-7.65";
        o.orderTaker = "小王", o.florist = "小李", o.deliverer = "小赵", o.BType = "电话订单";
        o.warehouse = Warehouse;
        // An arrangement line for 2 bouquets at cost 30 and a material line for 5 roses at cost 2,
        // both from Warehouse and carrying the codes 2001 and 1001.
        o.lines = {{ArrangementLine, bouquet, "浪漫花束", "束", 2, yuan("88"), "", yuan("30"), "花束", Warehouse, "2001", "甲"},
                   {MaterialLine, rose, "红玫瑰", "支", 5, yuan("6.5"), "", yuan("2"), "玫瑰", Warehouse, "1001", ""}};
        // 190 received matches the single cash receipt and the order's total, so nothing is owed.
        o.received = "190";
        o.receipts = {{0, "现金", yuan("190"), "", ""}};
        return o;
    }
    PostingContext context(bool autoUpgrade = false) const {
        return {Clerk, {"100", "10"}, members::Points::whole(2), autoUpgrade};
    }

    // These helpers read the single value a query returns, as text, as Money or as an int.
    QString text(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values).toString(); }
    Money money(const QString& sql, const QVariantList& values = {}) {
        return Money::fromVariant(db->scalar(sql, values));
    }
    int count(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values).toInt(); }
    // Current warehouse stock of roses and of made-up bouquets.
    int roses() { return count("SELECT HCCount FROM HCKC WHERE HCID = ?", {rose}); }
    int bouquets() { return count("SELECT SPCount FROM SPKC WHERE SPID = ?", {bouquet}); }

    // SetUp fills these ids. OrderActionsTest has its own member(), so it reads this field as
    // OrderTest::member.
    qint64 member = 0, rose = 0, ribbon = 0, bouquet = 0;
};

}  // namespace fv::orders::test
