// The order documents' fixture shop: the shop row with its contact lines, one undelivered order
// with three lines stored out of their order (amounts of 1,000 and more, a quantity of 2 at
// 1.25), and beside it orders of other areas, states, stores and a voided one, as the delivery
// list picks among them. Written straight into the tables the documents read.
#pragma once

#include "data/db.h"
#include "support/test_db.h"

namespace fv::test {

inline const QString FullOrder = QStringLiteral("D2412050001");

struct FixtureOrder {
    const char* number;
    const char* store;
    const char* state;
    const char* del;
    const char* kind;   // DDType
    const char* area;
    const char* recipient;
    const char* deliveryDate;
};

// The orders besides FullOrder: the delivery list of 总店 takes 0003 and 0002 after FullOrder's
// area, by area, then date.
inline const FixtureOrder OtherOrders[] = {
    {"D2412050002", "总店", "未送", "否", "会员", "西城", "周强", "2024-12-06"},
    {"D2412050003", "总店", "未送", "否", "散客", "东城", "吴敏", "2024-12-07"},
    {"D2412050004", "总店", "已送", "否", "会员", "东城", "郑洁", "2024-12-06"},
    {"D2412050005", "总店", "未送", "是", "会员", "东城", "孙丽", "2024-12-06"},
    {"D2412050006", "分店", "未送", "否", "会员", "东城", "钱多", "2024-12-06"},
};

inline void addOrderDocuments(Db& db) {
    const auto y = [](const char* amount) { return yuan(amount).toVariant(); };
    db.run("UPDATE BDept SET DName = '花语', DPhone = '0571-88886666', DAdd = '中山路100号', DMob = '13900001111', "
           "DQQ = '12345678', DWeb = 'www.huayu.cn', DMail = 'shop@huayu.cn', DMemo = '会员生日八折' WHERE ID = 1");
    db.run("INSERT INTO UOrder (theDate, myDate, theNum, DDType, CNum, DName, DSex, DPhone, SName, SSex, SPhone, SArea, "
           "SAdd, YYt, YWP, YDate, YTime, YLY, YYQ, MXh, MSdf, MQt, MZR, MHJ, MSJ, MYE, theDX, theState, theHQ, theFP, "
           "theTZ, theJK, WName, MDName, UName, AName, PSName, BType, Remark, theDel) VALUES ('2024-12-05', "
           "'2024-12-04', ?, '会员', '8000123', '王小明', '先生', '13800000001', '李丽', '女士', '13900000002', '东城', "
           "'花园路1号', '生日', '朋友', '2024-12-06', '上午', '生日快乐，天天开心', '红色包装', ?, ?, ?, ?, ?, ?, ?, "
           "'壹仟伍佰陆拾捌元伍角', '未送', '否', '是', '是', '否', '总店仓库', '总店', '张三', '欧阳娜娜', '李四', "
           "'电话订单', '加急', '否')",
           {FullOrder, y("1538.50"), y("40"), y("0"), y("10"), y("1568.50"), y("1500"), y("68.50")});
    const QString line = "INSERT INTO UO_Bill (theNum, SNum, theName, theUnit, theCount, thePrice, theMoney, Remark, "
                         "theBH, myBH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    db.run(line, {FullOrder, "HC03", "满天星", "枝", 2, y("1.25"), y("2.50"), "", "10", 10});
    db.run(line, {FullOrder, "SP01", "红玫瑰花束", "束", 2, y("128"), y("256"), "多放叶子", "1", 1});
    db.run(line, {FullOrder, "SP02", "香水百合", "束", 1, y("1280"), y("1280"), "", "2", 2});
    for (const FixtureOrder& o : OtherOrders)
        db.run("INSERT INTO UOrder (theNum, MDName, theState, theDel, DDType, SArea, SName, SPhone, SAdd, YDate, YTime, "
               "YLY, MHJ, MYE) VALUES (?, ?, ?, ?, ?, ?, ?, '13700000000', '长安街8号', ?, '下午', '', 0, 0)",
               {o.number, o.store, o.state, o.del, o.kind, o.area, o.recipient, o.deliveryDate});
    db.run("INSERT INTO BStore (theName) VALUES ('分店')");
}

}  // namespace fv::test
