// The receipts' fixture shop: two live orders, a top-up and an arrangement with its bill of
// materials, each beside a voided one, written straight into the tables the receipts read, with
// the line numbers stored out of their order. tests/print/golden holds the bytes of each receipt,
// made by hand from the layouts, for the work date 2024-12-05 at 14:30:15.
#pragma once

#include "data/db.h"
#include "print/receipts.h"
#include "support/test_db.h"

namespace fv::test {

inline const QString ReceiptWorkDate = QStringLiteral("2024-12-05");
inline const QString ReceiptTime = QStringLiteral("14:30:15");

// The shop's heading, date and time, without address or contact lines.
inline print::ReceiptShop plainReceiptShop() {
    print::ReceiptShop shop;
    shop.shopName = "花语";
    shop.storeName = "总店";
    shop.workDate = ReceiptWorkDate;
    shop.time = ReceiptTime;
    return shop;
}

// An address of 11 bytes, every contact line, and a promotion whose 10th byte is half a character.
inline print::ReceiptShop fullReceiptShop() {
    print::ReceiptShop shop = plainReceiptShop();
    shop.address = "中山路大道1";
    shop.phone = "0571-88886666";
    shop.mobile = "13900001111";
    shop.qq = "12345678";
    shop.web = "www.huayu.cn";
    shop.mail = "shop@huayu.cn";
    shop.wangwang = "花语小店";
    shop.msn = "huayu@live.cn";
    shop.promotion = "满200元送贺卡一张，会员生日当天全场八折，欢迎光临";
    return shop;
}

// An address of exactly 10 bytes and no contact lines: the shop row of the command-line test.
inline const QString TenByteAddress = QStringLiteral("中山路大道");

inline void addReceiptDocuments(Db& db) {
    const auto y = [](const char* amount) { return yuan(amount).toVariant(); };
    const QString order =
        "INSERT INTO UOrder (theNum, CNum, DName, MDName, MXh, MSdf, MQt, MZR, MHJ, MSJ, MYE, UName, AName, PSName, "
        "theDel) VALUES (?, ?, ?, '总店', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    db.run(order, {"241205-001", "8000123", "王小明", y("13056"), y("60"), y("0"), y("16"), y("13100"), y("13000"),
                   y("100"), "张三", "欧阳娜娜", "李四", "否"});
    db.run(order, {"241205-002", "", QString::fromUtf16(u"小🌹"), y("29.70"), y("0"), y("0"), y("0"), y("29.70"),
                   y("29.70"), y("0"), "司马光", "李", "", "否"});
    db.run(order, {"241205-004", "", "赵六", y("1"), y("0"), y("0"), y("0"), y("1"), y("1"), y("0"), "", "", "", "是"});
    const QString line = "INSERT INTO UO_Bill (theNum, theName, thePrice, theCount, theMoney, theBH, myBH) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?)";
    db.run(line, {"241205-001", "贺卡", y("5"), 12, y("60"), "10", 10});
    db.run(line, {"241205-001", "红玫瑰花束盒", y("128"), 2, y("256"), "1", 1});
    db.run(line, {"241205-001", "A级香水百合", y("1280"), 10, y("12800"), "2", 2});
    db.run(line, {"241205-002", "康乃馨", y("9.90"), 3, y("29.70"), "1", 1});

    const qint64 member = db.insert(
        "INSERT INTO BCustom (CNum, CName, theType, theDel, theZK, theJFType, AMoney) VALUES (?, ?, '会员', '否', 100, 1, ?)",
        {"8000123", "王小明", y("2345.60")}, "CID");
    const QString topUp = "INSERT INTO UAddMeony (theNum, theDate, myDate, CID, AMoney, ZMoney, ZType, UName, Remark, "
                          "MDName, theDel) VALUES (?, '2024-12-05', '2024-12-04', ?, ?, ?, '现金', '张三', ?, '总店', ?)";
    db.run(topUp, {"241205-003", member, y("1000"), y("100"), "生日充值", "否"});
    db.run(topUp, {"241205-005", member, y("50"), y("0"), "", "是"});

    const QString material = "INSERT INTO BHC (theNum, theName, theUnit, theDel) VALUES (?, ?, '枝', '否')";
    const qint64 rose = db.insert(material, {"HC01", "玫瑰"});
    const qint64 gypsophila = db.insert(material, {"HC02", "满天星"});
    const qint64 eucalyptus = db.insert(material, {"HC03", "进口尤加利叶"});
    const QString arrangement = "INSERT INTO BSP (theNum, theType, theName, theUnit, theMoney, theJJ, MDName, theDel) "
                                "VALUES (?, '花束', ?, '束', ?, ?, '总店', ?)";
    db.run(arrangement, {"HY0001", "旧花束", y("1"), y("1"), "是"});
    db.run(arrangement, {"HY0001", "浪漫满屋", y("1288"), y("96.50"), "否"});
    db.run(arrangement, {"HY0002", "已注销", y("1"), y("1"), "是"});
    const QString bill = "INSERT INTO SPList (theNum, HCID, HCCount, HCPrice, theBH) VALUES ('HY0001', ?, ?, ?, ?)";
    db.run(bill, {eucalyptus, 1, y("1200"), 3});
    db.run(bill, {rose, 11, y("2.50"), 1});
    db.run(bill, {gypsophila, 2, y("8"), 2});
}

}  // namespace fv::test
