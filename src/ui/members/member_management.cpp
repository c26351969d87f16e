/*
 * Member management: a MasterDataScreen set up by memberDef over BCustom rows with theDel '否' and
 * the member kind, with its grid, record-panel fields and hooks. The hooks refuse or carry out a
 * delete, propose a card number and terms for a new member, fill terms when a type is chosen, and
 * save. save turns the panel's values into MemberFields, adds the listed version and facts for an
 * edit, and calls saveMember. Popup actions and the double-click open the query, anniversary and
 * introducer dialogs or relist, and the destructor recounts reminders.
 */
#include "ui/members/member_management.h"

#include <QEvent>
#include <QLineEdit>

#include "data/money.h"
#include "data/services.h"
#include "members/member_records.h"
#include "session/session.h"
#include "ui/kit/reminder_recount.h"
#include "ui/members/anniversaries_dialog.h"
#include "ui/members/import_members.h"
#include "ui/members/introducer_dialog.h"
#include "ui/members/member_field_rules.h"
#include "ui/members/member_filter_dialog.h"

namespace fv {

namespace {

// Keeps a box's hint ("06-16") for the times it can be typed into: the greyed box of a member
// being browsed shows empty.
class EditingHint : public QObject {
public:
    // The hint object is a child of its box, so it goes when the box goes; it sets the hint once
    // at once and again on every enable change.
    EditingHint(QLineEdit* box, const QString& hint) : QObject(box), box_(box), hint_(hint) {
        show();
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) show();
        // Returning false lets every event reach the box as usual.
        return false;
    }

private:
    void show() { box_->setPlaceholderText(box_->isEnabled() ? hint_ : QString()); }

    QLineEdit* box_;
    QString hint_;
};

// A field of the record panel, with the member forms' length and characters.
ui::MasterField field(const char* column, const QString& label) {
    // The column must be one of kMemberFieldRules, because the rule found is dereferenced; CSex
    // and CType are built with their lookups instead.
    const ui::MemberFieldRule* rule = ui::memberFieldRule(column);
    return {column, label, {}, rule->pattern, rule->maxBytes, rule->number};
}

// Copies the panel's values into MemberFields by column name; edit saves also use it on the listed
// values.
members::MemberFields memberFields(const ui::FieldValues& v) {
    return {.CNum = v["CNum"], .CName = v["CName"], .CSex = v["CSex"], .CBir = v["CBir"], .NLBir = v["NLBir"],
            .CPhone = v["CPhone"], .CAddress = v["CAddress"], .CUnit = v["CUnit"], .CLove = v["CLove"],
            .theQQ = v["theQQ"], .theMSN = v["theMSN"], .theMail = v["theMail"], .Remark = v["Remark"],
            .CType = v["CType"], .theZK = v["theZK"], .theJFType = v["theJFType"]};
}

// The save hook is passed in because it calls TfrmCustom::save, which needs the screen's current
// row.
ui::MasterDataDef memberDef(std::function<ui::SaveResult(Db&, qint64, const ui::FieldValues&)> save) {
    return {
        .caption = "会员管理",
        .table = "BCustom",
        .nameColumn = "CName",
        .orderBy = "CNum",
        .keyColumn = "CID",
        .where = {"theDel = ? AND theType = ?", {"否", members::MemberKind}},
        .gridHint = "亲，鼠标右键有惊喜哦！",
        .fieldColumns = 3,
        .grid = {{"CType", "会员类别"}, {"CNum", "卡号"}, {"CName", "姓名"}, {"CSex", "性别"},
                 {"CBir", "公历生日"}, {"NLBir", "农历生日"}, {"CPhone", "电话号码", 180},
                 {"CAddress", "联系地址", 200}, {"CUnit", "工作单位"}, {"CLove", "喜好"},
                 {"theQQ", "QQ号码", 100}, {"theMSN", "MSN号码", 100}, {"theMail", "电子邮箱", 100},
                 {"Remark", "备注", 200}, {"theZK", "折扣"}, {"theJFType", "积分比例", 60},
                 {"theVer", {}, 0, true}},
        .fields = {field("CNum", "卡        号："), field("CName", "姓        名："),
                   {"CSex", "性        别：", lookup::DBComBSex}, field("CBir", "公历生日："),
                   field("NLBir", "农历生日："), field("CPhone", "电话号码："),
                   field("CAddress", "联系地址："), field("CUnit", "工作单位："), field("CLove", "喜        好："),
                   field("theQQ", "QQ号码："), field("theMSN", "MSN号码："), field("theMail", "电子邮箱："),
                   field("Remark", "备        注："), {"CType", "会员类别：", lookup::DBComCType},
                   field("theZK", "折        扣："), field("theJFType", "积分比例：")},
        .groupTitle = "会员信息",
        .scope = ui::Scope::OwnStore,
        .refuseDelete = [](Db& db, qint64 cid, const QString&) { return members::voidRefusal(db, cid).message; },
        .proposed =
            [](Db& db) {
                // A new member is proposed a card number from NewNum_C for the session's work
                // date, with the session's discount and points ratio.
                return ui::FieldValues{{"CNum", members::NewNum_C(db, Session().WorkDate)},
                                       {"theZK", Session().theZK},
                                       {"theJFType", Session().theJF}};
            },
        .chosen =
            [](Db& db, const QString& column, const QString& text) {
                // Only a choice in CType fills anything; its terms set the discount and ratio, and
                // a type without terms fills nothing.
                if (column != "CType") return ui::FieldValues{};
                const std::optional<members::TypeTerms> terms = members::typeTerms(db, text);
                return terms ? ui::FieldValues{{"theZK", terms->theZK}, {"theJFType", terms->theJF}}
                             : ui::FieldValues{};
            },
        .save = std::move(save),
        .remove = [](Db& db, qint64 cid) { return members::voidMember(db, cid).message; },
    };
}

}  // namespace

TfrmCustom::TfrmCustom(Db& db, QWidget* parent)
    : MasterDataScreen(
          db, memberDef([this](Db& d, qint64 cid, const ui::FieldValues& v) { return save(d, cid, v); }), parent) {
    setObjectName("TfrmCustom");
    for (const char* birthday : {"edCBir", "edNLBir"})
        new EditingHint(findChild<QLineEdit*>(birthday), ui::kMonthDaySample);
    addButton("导入（&I）", "btnImport", [this] { importMembers(); });
    // 全部 clears the filter and lists every member again.
    addPopupAction("全部 &A", "actAll", [this] { setFilter({}); relist(); }, PopupWhen::Browsing);
    addPopupAction("查询 &Q", "actQuery", [this] { query(); }, PopupWhen::Browsing);
    addPopupAction("纪念日管理 &J", "actAnniversaries", [this] { showAnniversaries(); });
    addPopupAction("介绍人管理 &T", "actIntroducers", [this] { showIntroducer(); });
    onDoubleClick([this] { showAnniversaries(); });
}

// Reminders are recounted when the screen closes, after member edits may have changed them.
TfrmCustom::~TfrmCustom() { ui::recountReminders(); }

ui::SaveResult TfrmCustom::save(Db& db, qint64 cid, const ui::FieldValues& values) {
    members::MemberFields typed = memberFields(values);
    // cid 0 means a new member, which carries no read state.
    if (cid != 0) {
        // The edit writes over the member as the list showed it.
        ui::FieldValues listed;
        // listed holds the current row's values for the same columns the panel sent, so
        // memberFacts describes the member as the list showed it.
        for (const QString& column : values.keys()) listed.insert(column, currentValue(column));
        typed.read = {currentValue("theVer").toInt(), members::memberFacts(memberFields(listed))};
    }
    const members::SaveOutcome out = members::saveMember(db, cid, typed, currentActor());
    // When saveMember returns no cid, the cid given is returned, so an edit reports its own
    // member.
    return {out.cid ? out.cid : cid, out.problem.message, out.problem.field, out.changedMeanwhile};
}

void TfrmCustom::query() {
    TfrmC_Q dialog(db(), this);
    // A cancelled query dialog leaves the current filter and list unchanged.
    if (dialog.exec() != QDialog::Accepted) return;
    setFilter(dialog.filter());
    relist();
}

void TfrmCustom::showAnniversaries() {
    const qint64 cid = currentId();
    // Nothing opens when no row is current.
    if (cid == 0) return;
    TfrmC_JN dialog(db(), cid, this);
    dialog.exec();
}

// Opened beside the list, which stays usable: the window closes itself and is deleted then.
void TfrmCustom::showIntroducer() {
    const qint64 cid = currentId();
    if (cid == 0) return;
    // The dialog takes the screen as parent and is deleted on close, so no pointer to it is kept.
    auto* dialog = new TfrmCustom_JSR(db(), cid, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void TfrmCustom::importMembers() {
    TfrmInData dialog(db(), this);
    dialog.exec();
    // The list is refreshed after the import whatever its outcome, and the current member's id is
    // passed to relist.
    relist(currentId());
}

}  // namespace fv
