// The shop every report test reads: three months (2026-03 to 2026-05), two stores (总店, 分店),
// three staff (小王, 小李, 小赵) and a few documents of every kind that moves money or stock, each
// made through the program's own save (and void) so that the reports read what the screens write.
//
// The documents, with the figures the reports are checked against. Each is saved by an actor whose
// business day is the document's date (theDate = myDate), in the store named; "handler" is the
// document's 经手人 / 接单人.
//
//  date        store handler  document
//  2026-03-05  总店  小王   top-up HY1 500, bonus 50, 现金
//  2026-03-05  总店  小王   order O1 会员 HY1 (100 %), 2 × 浪漫花束 88 + delivery fee 10 = 186, paid 186 现金,
//                           delivered, from stock, 总店仓库; 订单类型 电话订单, area 东城, 花艺师 小李
//  2026-03-05  总店  小王   material purchase from 花卉批发: 50 红玫瑰 × 2 + 20 丝带 × 1 = 120, paid 100 现金, 总店仓库
//  2026-03-20  分店  小李   order O2 散客, 1 × 浪漫花束 88 + 5 × 红玫瑰 6 = 118, paid 50 现金, 分店仓库, 门店自取, area 西城
//  2026-03-20  分店  小李   expense 管理费用/房租 300 + fee 1.5 = 301.5, 现金
//  2026-03-20  分店  小李   loss, 分店仓库: 5 红玫瑰 × 2 (鲜花) + 2 丝带 × 1 (辅料) = 12
//  2026-04-10  总店  小王   order O3 会员 HY1 (90 %), 1 × 浪漫花束 88 → 79.2, paid 79.2 from the card (会员卡)
//  2026-04-10  总店  小王   return of one 浪漫花束 of O1 at 80 (UO_TH 80, dated 2026-04-10)
//  2026-04-10  总店  小王   receipt from 喜来酒店 120 现金
//  2026-04-10  总店  小王   rental to 喜来酒店: 5 红玫瑰 × 6 = 30, deposit 25, rent 20, 已摆, 总店仓库
//  2026-04-10  总店  小王   expense 销售费用/广告费 50, voided
//  2026-04-18  分店  小赵   order O4 散客, 3 × 浪漫花束 = 264, nothing paid (owed 264), 分店仓库
//  2026-04-18  分店  小赵   top-up HY2 200, no bonus, 微信
//  2026-04-18  分店  小赵   material sale to 喜来酒店: 10 红玫瑰 × 6 = 60, paid 40 现金, 分店仓库
//  2026-05-02  总店  小李   collection of 100 on O4 (then O4: received 100, owed 164)
//  2026-05-02  总店  小李   order O6 散客, 1 × 浪漫花束 88, paid 88, voided
//  2026-05-02  总店  小李   top-up HY1 100, voided
//  2026-05-02  总店  小李   payment to 花卉批发 200 现金
//  2026-05-02  总店  小李   overflow, 总店仓库: 3 红玫瑰 × 2 (鲜花) = 6
//  2026-05-02  总店  小李   material sale to 喜来酒店: 5 红玫瑰 × 6 = 30, paid 30, voided
//  2026-05-25  分店  小王   order O5 散客, 10 × 红玫瑰 6 = 60, paid 30 现金 + 30 微信, 分店仓库
//  2026-05-25  分店  小王   material purchase from 花卉批发: 30 红玫瑰 × 2 = 60, paid 60 现金, 分店仓库
//  2026-05-25  分店  小王   expense 销售费用/广告费 80, no fee, 现金
//
// Catalogue: 红玫瑰 (1001, category 鲜花), 丝带 (1002, category 辅料), 浪漫花束 (2001, category 花束).
// Partners: 花卉批发 (supplier), 喜来酒店 (customer). Members: HY1 (张三), HY2 (王五).
#pragma once

#include <QString>

#include "data/actor.h"
#include "data/db.h"

namespace fv::test {

inline const QString MainStore = QStringLiteral("总店");
inline const QString BranchStore = QStringLiteral("分店");
inline const QString MainWarehouse = QStringLiteral("总店仓库");
inline const QString BranchWarehouse = QStringLiteral("分店仓库");

struct ReportShop {
    qint64 member1 = 0, member2 = 0;   // HY1, HY2
    qint64 supplier = 0, customer = 0; // 花卉批发, 喜来酒店
    qint64 rose = 0, ribbon = 0, bouquet = 0;
};

// Fills a database that has the schema and default rows (DbTest::freshDatabase) with the shop
// above. Throws DbError when a save refuses.
ReportShop makeReportShop(Db& db);

}  // namespace fv::test
