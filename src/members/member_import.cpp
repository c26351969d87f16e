#include "members/member_import.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "data/member_terms.h"
#include "data/sheet_columns.h"
#include "data/text/control.h"
#include "data/text/gbk.h"
#include "members/member_records.h"

namespace fv::members {

const QStringList ImportHeadings = {"卡号",   "姓名",    "性别",    "公历生日", "农历生日", "电话号码",
                                    "联系地址", "工作单位", "喜好",    "QQ号码",  "MSN号码", "电子邮箱",
                                    "折扣",   "积分比例", "备注",    "积分"};

namespace {

// The columns, in the order of ImportHeadings.
enum Column {
    Card, Name, Sex, Birthday, LunarBirthday, Phone, Address, Unit, Likes, QQ, MSN, Mail,
    Discount, Ratio, Remark, PointsColumn, ColumnCount
};

// Widths of the texts in GBK bytes; the numbers are not cut.
constexpr int Widths[ColumnCount] = {12, 20, 4, 5, 5, 30, 40, 20, 20, 15, 30, 30, 0, 0, 200, 0};

constexpr int RowsPerProgress = 100;

class SheetRow {
public:
    SheetRow(const QStringList& cells, const QList<qsizetype>& place) : cells_(cells), place_(place) {}
    // The cell as a one-line field holds it (a cell may hold several lines).
    QString text(Column c) const {
        const qsizetype i = place_[c];
        return i < cells_.size() ? text::oneLine(cells_[i]) : QString();
    }
    QString cut(Column c) const { return text::gbkLeft(text(c), Widths[c]); }

private:
    const QStringList& cells_;
    const QList<qsizetype>& place_;
};

// A birthday cell normalised: a date cell ("yyyy-mm-dd", maybe with a time) stands for its month
// and day. No value when it is not a month and day.
std::optional<QString> birthday(const SheetRow& row, Column c) {
    static const QRegularExpression date(R"(^\d{4}-(\d{1,2})-(\d{1,2})(\s.*)?$)");
    QString text = row.text(c);
    if (const auto m = date.match(text); m.hasMatch()) text = m.captured(1) + u'-' + m.captured(2);
    text = text::gbkLeft(text, Widths[c]);
    return c == LunarBirthday ? MyRetNLBir(text) : MyRetBir(text);
}

}  // namespace

QString missingImportHeadings(const QStringList& headings) { return missingHeadings(headings, ImportHeadings); }

QString ImportReport::describe() const {
    QString text = QStringLiteral("导入 %1 条").arg(imported);
    if (skipped() > 0) {
        QStringList reasons;
        auto reason = [&](int count, const QString& why) {
            if (count > 0) reasons << QStringLiteral("%1 %2 条").arg(why).arg(count);
        };
        reason(emptyCard, QStringLiteral("卡号为空"));
        reason(cardTaken, QStringLiteral("卡号已存在"));
        reason(cardRepeated, QStringLiteral("卡号在表中重复"));
        reason(badNumber, QStringLiteral("折扣、积分比例或积分无效"));
        text += QStringLiteral("，跳过 %1 条（%2）").arg(skipped()).arg(reasons.join(QStringLiteral("，")));
    }
    if (shopRatio > 0) text += QStringLiteral("；积分比例为 0 的 %1 条改用默认积分比例").arg(shopRatio);
    if (birthdayCleared > 0) text += QStringLiteral("；生日无效的 %1 条未导入生日").arg(birthdayCleared);
    return text;
}

ImportResult importMembers(Db& db, const QStringList& headings, const QList<QStringList>& rows,
                           const ImportOptions& options, const ImportProgress& progress) {
    ImportResult result;
    result.problem = missingImportHeadings(headings);
    if (!result.problem.isEmpty()) return result;
    const QList<qsizetype> place = headingPlaces(headings, ImportHeadings);

    ImportReport& report = result.report;
    QSet<QString> sheetCards;
    Transaction transaction(db);
    lockMemberSaves(db);
    const int total = int(rows.size());
    for (int i = 0; i < total; ++i) {
        const SheetRow row(rows[i], place);
        MemberFields f;
        f.CNum = row.cut(Card);
        const QString discount = row.text(Discount), ratioText = row.text(Ratio), pointsText = row.text(PointsColumn);
        const auto ratio = ratioText.isEmpty() ? Points::whole(1) : Points::parse(ratioText);
        const auto points = pointsText.isEmpty() ? Points() : readPointsField(pointsText, {}).value;
        if (f.CNum.isEmpty()) {
            ++report.emptyCard;
        } else if (sheetCards.contains(f.CNum)) {
            ++report.cardRepeated;
        } else if (db.scalar("SELECT 1 FROM BCustom WHERE CNum = ?", {f.CNum}).isValid()) {
            ++report.cardTaken;
        } else if ((!discount.isEmpty() && !discountProblem(discount, {}).isEmpty()) || !ratio || *ratio < Points() ||
                   *ratio > Points::whole(MaxPointsRatio) || !points) {
            ++report.badNumber;
        } else {
            f.CName = row.cut(Name);
            f.CSex = row.cut(Sex);
            f.CPhone = row.cut(Phone);
            f.CAddress = row.cut(Address);
            f.CUnit = row.cut(Unit);
            f.CLove = row.cut(Likes);
            f.theQQ = row.cut(QQ);
            f.theMSN = row.cut(MSN);
            f.theMail = row.cut(Mail);
            f.Remark = row.cut(Remark);
            f.CType = options.memberType;
            f.theZK = discount.isEmpty() ? QStringLiteral("100") : discount;
            if (ratio->isZero()) ++report.shopRatio;
            f.theJFType = (ratio->isZero() ? options.shopRatio : *ratio).toString();
            const auto solar = birthday(row, Birthday), lunar = birthday(row, LunarBirthday);
            if (!solar || !lunar) ++report.birthdayCleared;
            f.CBir = solar.value_or(QString());
            f.NLBir = lunar.value_or(QString());
            insertMember(db, f, options.actor, *points, JournalImport);
            sheetCards.insert(f.CNum);
            ++report.imported;
        }
        const int done = i + 1;
        if (progress && (done % RowsPerProgress == 0 || done == total) && !progress(done, total)) {
            return {.problem = {}, .cancelled = true, .report = {}};  // the guard rolls back
        }
    }
    transaction.commit();
    return result;
}

}  // namespace fv::members
