// Discounts and points ratios stored outside their rules (data/member_terms.h): on live members,
// on member types and in the shop's defaults. Order entry refuses to price with such a value, so
// each one is named here for a person to correct.
#include <QSqlQuery>

#include "app/startup/checks/integrity_checks.h"
#include "data/member_terms.h"

namespace fv::checks {

namespace {

// A stored REAL or INTEGER as the shop would type it ("95", "0.9").
QString shown(const QVariant& v) { return v.isNull() ? QStringLiteral("（空）") : QString::number(v.toDouble(), 'g', 12); }

const QString DiscountRule = QStringLiteral("应为 %1 到 %2 的整数").arg(MinDiscount).arg(MaxDiscount);
const QString RatioRule = QStringLiteral("应大于 0、不大于 %1").arg(MaxPointsRatio);

// Lists the rows of `select` (key, name, discount, ratio) whose discount or ratio breaks the rules.
int findTerms(Db& db, QTextStream& out, const QString& select, const QString& who, const QString& discountCaption,
              const QString& ratioCaption) {
    QSqlQuery q = db.exec(select);
    int findings = 0;
    while (q.next()) {
        const QString row = who.arg(q.value(1).toString()).arg(q.value(0).toLongLong());
        if (!discountAllowed(q.value(2))) {
            out << QString("折扣超出范围：%1%2 %3，%4\n").arg(row, discountCaption, shown(q.value(2)), DiscountRule);
            ++findings;
        }
        if (!pointsRatioAllowed(q.value(3))) {
            out << QString("积分比例超出范围：%1%2 %3，%4\n").arg(row, ratioCaption, shown(q.value(3)), RatioRule);
            ++findings;
        }
    }
    return findings;
}

}  // namespace

int checkTerms(Db& db, QTextStream& out) {
    const auto outside = [](const QString& discount, const QString& ratio) {
        return " WHERE (" + discountOutside(discount) + " OR " + pointsRatioOutside(ratio) + ")";
    };
    return findTerms(db, out,
                     "SELECT CID, CNum, theZK, theJFType FROM BCustom" + outside("theZK", "theJFType") +
                         " AND theType = '会员' AND theDel = '否' ORDER BY CID",
                     QStringLiteral("会员 %1（CID %2）"), "折扣", "积分比例") +
           findTerms(db, out, "SELECT ID, theName, theZK, theJF FROM theCType" + outside("theZK", "theJF") + " ORDER BY ID",
                     QStringLiteral("会员类别 %1（ID %2）"), "享受折扣", "积分比例") +
           findTerms(db, out, "SELECT ID, DName, theZK, theJF FROM BDept" + outside("theZK", "theJF") + " AND ID = 1",
                     QStringLiteral("花店信息 %1（ID %2）"), "新会员或散客默认折扣", "每消费 元积1分");
}

}  // namespace fv::checks
