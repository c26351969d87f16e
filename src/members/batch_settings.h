// Batch setting of the discount or the points ratio on the live members that match criteria.
// The list, its totals and the update use one condition, built here.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "data/db.h"
#include "data/sql_fragment.h"
#include "members/member_records.h"

namespace fv::members {

enum class BatchField { Discount, PointsRatio };

struct BatchCriteria {
    std::optional<std::pair<QString, QString>> joined;  // 入会日期 from, to ("yyyy-mm-dd")
    std::optional<std::pair<int, int>> count;           // 消费次数 from, to
    std::optional<std::pair<Money, Money>> money;       // 消费金额 from, to
    std::optional<QString> card;                        // 卡号 contains
    std::optional<QString> name;                        // 姓名 or initials contain
};

// " AND ..." conditions of the criteria, with bound values, over BCustom.
SqlFragment batchCondition(const BatchCriteria& c);
// The fixed part: live members.
inline const QString LiveMembers = QStringLiteral("theDel = '否' AND theType = '会员'");

// Checks the typed value: empty or zero gets the field's message ("折扣 不能为空" / "积分 不能为空"); a
// discount must be a whole number from 1 to 100, a points ratio above 0 and at most 1,000
// (data/member_terms.h).
Problem checkBatchValue(BatchField field, const QString& value);
// Sets the field to the value on every live member matching the criteria, in one transaction.
// Returns the number of members changed.
int batchSet(Db& db, BatchField field, const QString& value, const BatchCriteria& c);

}  // namespace fv::members
