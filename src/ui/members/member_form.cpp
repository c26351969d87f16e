/*
 * A widget that lays out, reads and writes a member's fields from a single table of bindings. Each
 * binding ties a column to a label and to a QString member of MemberFields. The constructor builds
 * a limited line edit for every column except sex and type, which become lists, and keeps the
 * edits in lines_ by column. fields() and setFields() walk the same bindings through lines_, then
 * handle the two lists on their own. In New mode, picking a type fills the discount and points
 * ratio from typeTerms.
 */
#include "ui/members/member_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "data/services.h"
#include "members/points.h"
#include "ui/kit/form_helpers.h"
#include "ui/members/member_field_rules.h"

namespace fv {

namespace {

using members::MemberFields;

// The fields in the order they are laid out (two to a row; a wide one takes a row of its own).
struct Binding {
    const char* column;
    const char* label;
    // A pointer to member lets one loop both read and write every text field of MemberFields.
    QString MemberFields::*value;
    bool wide = false;
};
const Binding kBindings[] = {
    {"CNum", "卡        号：", &MemberFields::CNum},
    {"CType", "会员类别：", &MemberFields::CType},
    {"CName", "姓        名：", &MemberFields::CName},
    {"CSex", "性        别：", &MemberFields::CSex},
    {"CBir", "公历生日：", &MemberFields::CBir},
    {"NLBir", "农历生日：", &MemberFields::NLBir},
    {"CPhone", "电话号码：", &MemberFields::CPhone},
    {"theQQ", "QQ号码：", &MemberFields::theQQ},
    {"theZK", "折        扣：", &MemberFields::theZK},
    {"theJFType", "积分比例：", &MemberFields::theJFType},
    {"CUnit", "工作单位：", &MemberFields::CUnit},
    {"CLove", "喜        好：", &MemberFields::CLove},
    {"theMSN", "MSN号码：", &MemberFields::theMSN},
    {"theMail", "电子邮箱：", &MemberFields::theMail},
    {"CAddress", "联系地址：", &MemberFields::CAddress, true},
    {"Remark", "备        注：", &MemberFields::Remark, true},
};

// The empty first item lets the list show that nothing is chosen.
QComboBox* list(QWidget* parent, const QString& column, const QStringList& names) {
    auto* box = new QComboBox(parent);
    box->setObjectName("ed" + column);
    box->addItem(QString());  // nothing chosen
    box->addItems(names);
    return box;
}

}  // namespace

MemberForm::MemberForm(Db& db, Kind kind, QWidget* parent) : QWidget(parent), db_(db) {
    QStringList sexes, types;
    ui::runGuarded(this, [&] {
        sexes = lookup::DBComBSex(db_);
        types = lookup::DBComCType(db_);  // enabled types only
    });
    sex_ = list(this, "CSex", sexes);
    type_ = list(this, "CType", types);
    // Only New connects this; textActivated comes from a user's choice, so filling the list in
    // code does not overwrite the terms.
    if (kind == Kind::New)
        connect(type_, &QComboBox::textActivated, this, [this](const QString& type) { typeChosen(type); });

    auto* grid = new QGridLayout(this);
    ui::FieldGrid placed(grid);
    for (const Binding& b : kBindings) {
        const QString name = b.column;
        QWidget* widget = nullptr;
        if (name == "CSex") widget = sex_;
        else if (name == "CType") widget = type_;
        else {
            const ui::MemberFieldRule* rule = ui::memberFieldRule(name);
            // In Edit mode the phone box uses kPhonePattern instead of the member phone pattern
            // from the rule.
            const QString& pattern = name == "CPhone" && kind == Kind::Edit ? ui::kPhonePattern : rule->pattern;
            // Columns whose rule carries a number rule (theZK, theJFType) get a number field in
            // place of a limited text box.
            QLineEdit* edit = rule->number ? ui::numberEdit(this, "ed" + name, *rule->number)
                                           : ui::limitedEdit(this, "ed" + name, rule->maxBytes, pattern);
            // lines_ holds the edit itself, not the wrapping box made below, so fields() and
            // setFields() reach the text.
            lines_.insert(name, edit);
            widget = edit;
            // This tests the rule's pattern, not the one chosen above, so CBir and NLBir get the
            // "06-16" sample in both modes.
            if (rule->pattern == ui::kMonthDayPattern) {
                // The sample of the month-day form beside the box.
                auto* box = new QWidget(this);
                auto* h = new QHBoxLayout(box);
                h->setContentsMargins(0, 0, 0, 0);
                h->addWidget(edit);
                h->addWidget(new QLabel(ui::kMonthDaySample, box));
                widget = box;
            }
        }
        placed.add(b.label, widget, b.wide);
    }
}

MemberFields MemberForm::fields() const {
    MemberFields f;
    // CSex and CType have no entry in lines_, so they are skipped here and read from their lists
    // below.
    for (const Binding& b : kBindings)
        if (QLineEdit* edit = lines_.value(b.column)) f.*b.value = edit->text();
    f.CSex = sex_->currentText();
    f.CType = type_->currentText();
    return f;
}

void MemberForm::setFields(const MemberFields& f) {
    for (const Binding& b : kBindings)
        if (QLineEdit* edit = lines_.value(b.column)) edit->setText(f.*b.value);
    ui::presetChoice(sex_, f.CSex);
    ui::presetChoice(type_, f.CType);
}

// Used by showProblem to put the focus on the field named in a refusal.
QWidget* MemberForm::field(const QString& column) const {
    if (column == "CSex") return sex_;
    if (column == "CType") return type_;
    return lines_.value(column);
}

void MemberForm::showProblem(const Problem& problem) {
    ui::message(this, problem.message);
    // A field name with no widget still shows the message, but focus does not move.
    if (QWidget* w = field(problem.field)) w->setFocus();
}

void MemberForm::typeChosen(const QString& type) {
    std::optional<members::TypeTerms> terms;
    // If the read fails or the type has no terms, the discount and ratio boxes keep what they
    // hold.
    if (!ui::runGuarded(this, [&] { terms = members::typeTerms(db_, type); }) || !terms) return;
    lines_.value("theZK")->setText(terms->theZK);
    lines_.value("theJFType")->setText(terms->theJF);
}

}  // namespace fv
