#include "members/member_import.h"

#include <QRegularExpression>
#include <QSet>

#include "data/column_width.h"
#include "data/member_terms.h"
#include "data/services.h"
#include "data/text/control.h"
#include "data/text/pinyin.h"
#include "members/member_records.h"
#include "members/member_texts.h"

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

constexpr int RowsPerProgress = 100;

class SheetRow {
public:
    SheetRow(const QStringList& cells, const QList<qsizetype>& place) : cells_(cells), place_(place) {}
    // The cell as a one-line field holds it (a cell may hold several lines).
    QString text(Column c) const {
        const qsizetype i = place_[c];
        return i < cells_.size() ? text::oneLine(cells_[i]) : QString();
    }

private:
    const QStringList& cells_;
    const QList<qsizetype>& place_;
};

// A birthday cell as typed: a date cell ("yyyy-mm-dd", maybe with a time) stands for its month
// and day.
QString birthday(const SheetRow& row, Column c) {
    static const QRegularExpression date(R"(^\d{4}-(\d{1,2})-(\d{1,2})(\s.*)?$)");
    const QString text = row.text(c);
    if (const auto m = date.match(text); m.hasMatch()) return m.captured(1) + u'-' + m.captured(2);
    return text;
}

// The member of a row, as a form would have it typed: the sheet's defaults for empty numbers.
MemberFields fieldsOf(const SheetRow& row, const QString& memberType) {
    MemberFields f;
    f.CNum = row.text(Card);
    f.CName = row.text(Name);
    f.CSex = row.text(Sex);
    f.CBir = birthday(row, Birthday);
    f.NLBir = birthday(row, LunarBirthday);
    f.CPhone = row.text(Phone);
    f.CAddress = row.text(Address);
    f.CUnit = row.text(Unit);
    f.CLove = row.text(Likes);
    f.theQQ = row.text(QQ);
    f.theMSN = row.text(MSN);
    f.theMail = row.text(Mail);
    f.Remark = row.text(Remark);
    f.CType = memberType;
    f.theZK = row.text(Discount).isEmpty() ? QStringLiteral("100") : row.text(Discount);
    f.theJFType = row.text(Ratio).isEmpty() ? QStringLiteral("1") : row.text(Ratio);
    return f;
}

// A sheet's sex as the sex list has it: "男" and "女", which sheets often hold, stand for the list's
// "先生" and "女士"; anything else stays as written (and a sex not in the list is refused).
QString listedSex(const QString& written, const QStringList& sexes) {
    const QString listed = written == u"男" ? QStringLiteral("先生") : written == u"女" ? QStringLiteral("女士") : written;
    return sexes.contains(written) || !sexes.contains(listed) ? written : listed;
}

// Every text of a new member against the width of its column.
Problem checkWidths(const MemberFields& f) {
    const struct {
        const char* column;
        QString label, text;
    } texts[] = {
        {"CNum", "卡号", f.CNum.trimmed()},       {"CName", "姓名", f.CName.trimmed()},
        {"thePY", "姓名", text::pinyinInitials(f.CName.trimmed())}, {"CSex", "性别", f.CSex},
        {"CBir", "公历生日", MyRetBir(f.CBir).value_or(QString())},
        {"NLBir", "农历生日", MyRetNLBir(f.NLBir).value_or(QString())},
        {"CPhone", "电话号码", f.CPhone.trimmed()}, {"CAddress", "联系地址", f.CAddress},
        {"CUnit", "工作单位", f.CUnit},             {"CLove", "喜好", f.CLove},
        {"theQQ", "QQ号码", f.theQQ},               {"theMSN", "MSN号码", f.theMSN},
        {"theMail", "电子邮箱", f.theMail},         {"Remark", "备注", f.Remark},
        {"CType", "会员分类", f.CType},
    };
    for (const auto& t : texts)
        if (Problem p = checkColumnWidth("BCustom", t.column, t.label, t.text)) return p;
    return {};
}

// Why the row cannot be a member, checked as the member forms check what is typed; '' when it can.
QString rowProblem(const MemberFields& f, const QString& pointsText, const QStringList& sexes) {
    if (Problem p = checkMember(f)) return p.message;
    if (Problem p = checkMemberTexts(f)) return p.message;
    if (!sexes.contains(f.CSex)) return QStringLiteral("性别 只能是 %1 之一！").arg(sexes.join(u'、'));
    if (const QString p = discountProblem(f.theZK, QStringLiteral("折扣")); !p.isEmpty()) return p;
    if (const QString p = pointsRatioProblem(f.theJFType, QStringLiteral("积分比例")); !p.isEmpty()) return p;
    if (!pointsText.isEmpty()) {
        const auto points = Points::parse(pointsText);
        if (!points || *points < Points()) return QStringLiteral("积分 只能录入不小于 0 的数字！");
        if (*points >= PointsBound) return QStringLiteral("积分 超出范围！");
    }
    return checkWidths(f).message;
}

}  // namespace

QString missingImportHeadings(const QStringList& headings) { return missingHeadings(headings, ImportHeadings); }

QString ImportReport::describe() const {
    QString text = QStringLiteral("导入 %1 条").arg(imported);
    if (!skipped.isEmpty()) text += QStringLiteral("，跳过 %1 条").arg(skipped.size());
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
    const QStringList sexes = lookup::DBComBSex(db);
    const int total = int(rows.size());
    for (int i = 0; i < total; ++i) {
        const SheetRow row(rows[i], place);
        MemberFields f = fieldsOf(row, options.memberType);
        f.CSex = listedSex(f.CSex, sexes);
        const QString pointsText = row.text(PointsColumn);
        QString problem = rowProblem(f, pointsText, sexes);
        const QString card = f.CNum.trimmed();
        if (problem.isEmpty() && sheetCards.contains(card)) problem = QStringLiteral("卡号在表中重复");
        if (problem.isEmpty() && db.scalar("SELECT 1 FROM BCustom WHERE CNum = ?", {card}).isValid())
            problem = QStringLiteral("卡号已存在");
        if (problem.isEmpty()) {
            insertMember(db, f, options.actor, Points::parse(pointsText).value_or(Points()), JournalImport);
            sheetCards.insert(card);
            ++report.imported;
        } else {
            report.skipped.append({i + 1, problem});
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
