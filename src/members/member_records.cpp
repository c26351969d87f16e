/*
 * Reads, checks and writes the member rows of BCustom for the member screens. A form save runs
 * checkMember, then in one transaction lockMemberSaves, findDuplicate and either insertMember or
 * updateMember. The update is guarded by theVer, which readMember stores in MemberFields::read, so
 * an edit based on an older read is refused with what changed. fieldValues and EditedColumns share
 * one column order, used by both the insert and the update. Voiding only marks theDel, after
 * checking the balance again inside its transaction.
 */
#include "members/member_records.h"

#include <QDate>
#include <QRegularExpression>

#include "data/member_terms.h"
#include "data/phone_digits.h"
#include "data/text/pinyin.h"
#include "data/transaction.h"

namespace fv::members {

namespace {

const QString LiveMember = QStringLiteral("theType = '会员' AND theDel = '否'");

// "m-d" with one or two digits each, read as a day of the leap year 2008.
std::optional<QString> monthDay(const QString& text) {
    // Trimming happens before matching, so " 6-5 " is accepted; three-digit parts such as "123-1"
    // fail the pattern.
    static const QRegularExpression form(R"(^(\d{1,2})-(\d{1,2})$)");
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    // 2008 is a leap year, so "2-29" gives a valid date while "2-30" or "13-1" make QDate invalid
    // and yield no value.
    const QDate d(2008, m.captured(1).toInt(), m.captured(2).toInt());
    if (!d.isValid()) return std::nullopt;
    return d.toString("MM-dd");
}

// A number field of a REAL column as the screens show it ("95", "0.9").
QString realText(const QVariant& v) { return Points::fromVariant(v).toString(); }

// The order here must stay the order of EditedColumns, since insert and update bind these values
// by position. Birthdays that fail normalisation become '' and an unparseable discount or ratio
// becomes zero points, so the caller checks the fields first.
QVariantList fieldValues(const MemberFields& f) {
    return {f.CNum.trimmed(),
            f.CName.trimmed(),
            text::pinyinInitials(f.CName.trimmed()),
            f.CSex,
            MyRetBir(f.CBir).value_or(QString()),
            MyRetNLBir(f.NLBir).value_or(QString()),
            f.CPhone.trimmed(),
            f.CAddress,
            f.CUnit,
            f.CLove,
            f.theQQ,
            f.theMSN,
            f.theMail,
            f.Remark,
            f.CType,
            Points::parse(f.theZK).value_or(Points()).toVariant(),
            Points::parse(f.theJFType).value_or(Points()).toVariant(),
            phoneDigits(f.CPhone.trimmed())};
}

const QString EditedColumns = QStringLiteral(
    "CNum, CName, thePY, CSex, CBir, NLBir, CPhone, CAddress, CUnit, CLove, theQQ, theMSN, theMail, Remark, CType, "
    "theZK, theJFType, CPhoneDigits");

}  // namespace

void lockMemberSaves(Db& db) {
    constexpr qint64 MemberSaveLock = 0x4d656d62657273;  // "Members"
    // The lock is transaction-scoped, so it only serialises anything when called inside a
    // transaction, as saveMember does, before the duplicate check.
    if (db.engine() == Engine::PostgreSQL) db.scalar("SELECT pg_advisory_xact_lock(?)", {MemberSaveLock});
}

QString NewNum_C(Db& db, const QString& workDate) {
    // The date is read in full only for its year and month: "2024-03-15" with 41 members dated in
    // 2024 gives "HY2403" + "00042".
    const QDate day = QDate::fromString(workDate, "yyyy-MM-dd");
    const QString year = workDate.left(4);
    const QString nextYear = QString::number(year.toInt() + 1);
    // theDate is compared as text against "2024" and "2025", which takes in every date of 2024
    // written as yyyy-MM-dd.
    const qint64 count =
        db.scalar("SELECT COUNT(*) FROM BCustom WHERE theType = '会员' AND theDate >= ? AND theDate < ?",
                  {year, nextYear})
            .toLongLong();
    return "HY" + day.toString("yyMM") + QString::number(count + 1).rightJustified(5, u'0');
}

std::optional<QString> MyRetBir(const QString& text) {
    if (text.trimmed().isEmpty()) return QString();
    return monthDay(text);
}

std::optional<QString> MyRetNLBir(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return QString();
    // Lunar February can have 29 or 30 days, and "2-30" would fail the solar date check, so both
    // are accepted here before it.
    if (t == "2-29" || t == "02-29") return QStringLiteral("02-29");
    if (t == "2-30" || t == "02-30") return QStringLiteral("02-30");
    const auto day = monthDay(t);
    if (!day) return std::nullopt;
    // A lunar month has no day 31, so "1-31" normalises to "" rather than being refused.
    return day->endsWith("31") ? QString() : *day;
}

ShownFacts memberFacts(const MemberFields& f) {
    return {{"卡号", f.CNum},         {"姓名", f.CName},        {"性别", f.CSex},        {"公历生日", f.CBir},
            {"农历生日", f.NLBir},    {"电话号码", f.CPhone},   {"联系地址", f.CAddress}, {"工作单位", f.CUnit},
            {"喜好", f.CLove},        {"QQ号码", f.theQQ},      {"MSN号码", f.theMSN},   {"电子邮箱", f.theMail},
            {"备注", f.Remark},       {"会员类别", f.CType},    {"折扣", f.theZK},       {"积分比例", f.theJFType}};
}

std::optional<MemberFields> readMember(Db& db, qint64 cid) {
    QSqlQuery q = db.exec("SELECT CNum, CName, CSex, CBir, NLBir, CPhone, CAddress, CUnit, CLove, theQQ, theMSN, "
                          "theMail, Remark, CType, theZK, theJFType, theVer FROM BCustom WHERE CID = ?",
                          {cid});
    if (!q.next()) return std::nullopt;
    MemberFields f;
    // These pointers follow the first fourteen SELECT columns in order; i then continues to 14
    // (theZK), 15 (theJFType) and 16 (theVer).
    QString* texts[] = {&f.CNum,  &f.CName, &f.CSex,   &f.CBir,   &f.NLBir,  &f.CPhone, &f.CAddress,
                        &f.CUnit, &f.CLove, &f.theQQ, &f.theMSN, &f.theMail, &f.Remark, &f.CType};
    int i = 0;
    for (QString* t : texts) *t = q.value(i++).toString();
    f.theZK = realText(q.value(i++));
    f.theJFType = realText(q.value(i++));
    // The version and the facts as stored are kept so that updateMember can detect, and describe,
    // a change made since this read.
    f.read = {q.value(i).toInt(), memberFacts(f)};
    return f;
}

Problem checkMember(const MemberFields& f) {
    // Checks stop at the first failure; the second value names the column the message is about.
    if (f.CNum.trimmed().isEmpty()) return {"卡号 不能为空！请重新录入！", "CNum"};
    if (f.CName.trimmed().isEmpty()) return {"姓名 不能为空！请重新录入！", "CName"};
    if (f.CSex.trimmed().isEmpty()) return {"请选择 性别！", "CSex"};
    if (f.CPhone.trimmed().isEmpty()) return {"电话号码 不能为空！请重新录入！", "CPhone"};
    if (f.theZK.trimmed().isEmpty()) return {"折扣 不能为空！请重新录入！", "theZK"};
    if (f.theJFType.trimmed().isEmpty()) return {"积分比例 不能为空！请重新录入！", "theJFType"};
    if (QString why = discountProblem(f.theZK, "折扣"); !why.isEmpty()) return {why, "theZK"};
    if (QString why = pointsRatioProblem(f.theJFType, "积分比例"); !why.isEmpty()) return {why, "theJFType"};
    return checkBirthdays(f.CBir, f.NLBir);
}

Problem checkBirthdays(const QString& solar, const QString& lunar) {
    if (!MyRetBir(solar)) return {"公历生日 不是有效的月日！请按 06-16 的格式录入。", "CBir"};
    if (!MyRetNLBir(lunar)) return {"农历生日 不是有效的月日！请按 06-16 的格式录入。", "NLBir"};
    return {};
}

Problem findDuplicate(Db& db, const MemberFields& f, qint64 exceptCid, const DuplicateTexts& texts) {
    // An edit (exceptCid set) keeps its own card unchecked, and two members may share a name and
    // phone; a card the edit changes to must be free, since card lookups need one member per card.
    const bool edit = exceptCid != 0;
    // A new member always counts as changed. Both sides are trimmed, so an edit that only adds
    // blanks around the card keeps it unchanged.
    const bool cardChanged =
        !edit || db.scalar("SELECT CNum FROM BCustom WHERE CID = ?", {exceptCid}).toString().trimmed() != f.CNum.trimmed();
    if (cardChanged &&
        db.rowCount("SELECT CID FROM BCustom WHERE " + LiveMember + " AND CNum = ? AND CID <> ?",
                    {f.CNum.trimmed(), exceptCid})
        > 0)
        return {texts.card, "CNum"};
    // The same-name-and-phone check applies only to new members; samePhone builds the phone
    // condition.
    if (!edit) {
        SqlFragment samePerson{"SELECT CID FROM BCustom WHERE " + LiveMember + " AND CName = ? AND CID <> ? AND ",
                               {f.CName.trimmed(), exceptCid}};
        samePerson += samePhone(f.CPhone.trimmed());
        if (db.rowCount(samePerson.sql, samePerson.values) > 0) return {texts.person, "CName"};
    }
    return {};
}

qint64 insertMember(Db& db, const MemberFields& f, const Actor& actor, Points points, const QString& pointsKind) {
    QVariantList values = fieldValues(f);
    // Three values follow the eighteen fields, one for each of theDate, MDName and theJF; the rest
    // of the new row is literal.
    values << actor.workDate << actor.storeName << points.toVariant();
    const qint64 cid = db.insert(
        "INSERT INTO BCustom (" + EditedColumns +
            ", theDate, MDName, theJF, theType, theDel, UseDate, theCount, theMoney, AMoney, theLD, CArea, CMob, "
            "thePass) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "'会员', '否', '1900-12-31', 0, 0, 0, 0, '', '', '')",
        values, "CID");
    // Zero opening points write no journal entry.
    if (!points.isZero()) journalPoints(db, cid, points, pointsKind, actor);
    return cid;
}

Problem updateMember(Db& db, qint64 cid, const MemberFields& f) {
    QString assignments = EditedColumns;
    // Turns "CNum, CName, …, CPhoneDigits" into "CNum = ?, CName = ?, …, CPhoneDigits", and the
    // appended " = ?" completes the last one.
    assignments.replace(", ", " = ?, ");
    // Only a row whose theVer still equals the version read gets written, and the write bumps
    // theVer. Any count other than one row means someone else changed or removed the member.
    if (db.run("UPDATE BCustom SET " + assignments + " = ?, theVer = theVer + 1 WHERE CID = ? AND theVer = ?",
               fieldValues(f) << cid << f.read.version) == 1)
        return {};
    const std::optional<MemberFields> now = readMember(db, cid);
    // A member that no longer exists is compared with empty facts.
    return staleEdit(MemberChangedMeanwhile, f.read.shown, now ? now->read.shown : ShownFacts{});
}

SaveOutcome saveMember(Db& db, qint64 cid, const MemberFields& f, const Actor& actor, const DuplicateTexts& texts) {
    // Form checks need no database, so they run before the transaction is opened; the type is
    // required only when creating.
    if (Problem p = checkMember(f)) return {cid, p};
    if (cid == 0 && f.CType.trimmed().isEmpty()) return {cid, {NoMemberType, "CType"}};
    return inTransaction(db, [&]() -> SaveOutcome {
        lockMemberSaves(db);
        if (Problem p = findDuplicate(db, f, cid, texts)) return {cid, p};
        if (cid == 0) return {insertMember(db, f, actor), {}};
        // Only this refusal sets changedMeanwhile, so callers can tell a stale edit apart from a
        // duplicate.
        if (Problem p = updateMember(db, cid, f)) return {cid, p, true};
        return {cid, {}};
    });
}

Problem voidRefusal(Db& db, qint64 cid) {
    // Any balance other than zero, positive or negative, refuses the void.
    if (!Money::fromVariant(db.scalar("SELECT AMoney FROM BCustom WHERE CID = ?", {cid})).isZero())
        return {"该会员账户余额不为零，不能删除！", {}};
    return {};
}

Problem voidMember(Db& db, qint64 cid) {
    return inTransaction(db, [&]() -> Problem {
        // The balance is checked again inside the transaction so that a deposit made after the
        // dialog's check still blocks the void. The row is kept and only marked voided.
        if (Problem p = voidRefusal(db, cid)) return p;
        db.run("UPDATE BCustom SET theDel = '是' WHERE CID = ?", {cid});
        return {};
    });
}

QString myRetC_AMoney(Db& db, qint64 cid) {
    const QVariant v = db.scalar("SELECT AMoney AS 账户余额 FROM BCustom WHERE CID = ?", {cid});
    // A missing member yields an invalid variant, which is shown as ''.
    return v.isValid() ? Money::fromVariant(v).toString() : QString();
}

Money myRetC_YS(Db& db, qint64 cid) {
    return Money::fromVariant(db.scalar("SELECT SUM(MYE) FROM UOrder WHERE CID = ? AND theDel = '否'", {cid}));
}

QString summaryLine(Db& db, qint64 cid, SummaryDate date) {
    QSqlQuery q = db.exec("SELECT theCount, theMoney, theJF, theZK, UseDate, AMoney FROM BCustom WHERE CID = ?", {cid});
    if (!q.next()) return {};
    const QString discount = " 享受折扣 " + realText(q.value(3));
    const QString lastDate = " 最近消费日期 " + q.value(4).toString();
    // With AfterDiscount the text reads "… 积分 120 享受折扣 95 最近消费日期 …"; BeforeDiscount swaps those
    // two parts.
    return "该会员累计消费 " + QString::number(q.value(0).toLongLong()) + " 次 消费 " +
           Money::fromVariant(q.value(1)).toString() + " 元 积分 " + realText(q.value(2)) +
           (date == SummaryDate::AfterDiscount ? discount + lastDate : lastDate + discount) + " 账户余额 " +
           Money::fromVariant(q.value(5)).toString() + " 元 应收金额 " + myRetC_YS(db, cid).toString() + " 元";
}

std::optional<TypeTerms> typeTerms(Db& db, const QString& typeName) {
    QSqlQuery q = db.exec("SELECT theZK, theJF FROM theCType WHERE theName = ?", {typeName});
    if (!q.next()) return std::nullopt;
    // The type's theJF is what fills the form's points ratio.
    return TypeTerms{realText(q.value(0)), realText(q.value(1))};
}

}  // namespace fv::members
