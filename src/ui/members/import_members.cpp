/*
 * Adds a member-type choice to the sheet import dialog. The import runs members::importMembers
 * over the read headings and rows with that type and the current actor. Its result is turned into
 * the dialog's ImportOutcome: the problem, the cancelled flag, the report text and the skipped-row
 * lines.
 */
#include "ui/members/import_members.h"

#include <QComboBox>
#include <QLabel>

#include "data/services.h"
#include "members/member_import.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv {

TfrmInData::TfrmInData(Db& db, QWidget* parent) : SheetImportDialog("导入会员", parent), db_(db) {
    setObjectName("TfrmInData");
    addOption(new QLabel("会员分类："));
    type_ = new QComboBox;
    type_->setObjectName("cbType");
    // If reading the types fails, the box stays empty, and importRows then refuses to run until a
    // type is chosen.
    ui::runGuarded(this, [&] { type_->addItems(lookup::DBComCType(db_)); });
    addOption(type_);
}

void TfrmInData::importRows() {
    if (type_->currentText().isEmpty()) {
        ui::message(this, "请选择 会员分类！", "", ui::Icon::Warning);
        type_->setFocus();
        return;
    }
    const members::ImportOptions options{type_->currentText(), currentActor()};
    runImport("正在导入会员……", [&](const ui::ImportProgress& progress) {
        const members::ImportResult r = members::importMembers(db_, table().headings, table().rows, options, progress);
        return ui::ImportOutcome{r.problem, r.cancelled, r.report.describe(), skippedRowLines(r.report.skipped)};
    });
}

}  // namespace fv
