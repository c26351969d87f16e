/*
 * Configures the partner-unit master-data screen over table Units. Rows are limited to those whose
 * theDel is "否" and, through the scope, to the user's own store. Saves and deletes go through the
 * funds partner services, and the form fields come from the shared partnerFields() list. Two
 * pop-up actions narrow the list with TfrmUnits_Q or clear the narrowing.
 */
#include "ui/funds/partner_management.h"

#include <QAction>

#include "data/services.h"
#include "funds/partners.h"
#include "session/session.h"
#include "ui/funds/partner_filter_dialog.h"
#include "ui/funds/partner_lookup.h"
#include "ui/kit/form_helpers.h"

namespace fv {

namespace {

ui::MasterDataDef unitsDef() {
    ui::MasterDataDef def{
        .caption = "往来单位管理",
        .table = "Units",
        .nameColumn = "UName",
        .orderBy = "UName",
        .where = {"theDel = ?", {"否"}},
        .fieldColumns = 3,
        .grid = {{"UName", "单位名称"}, {"F_Name", "负责人"}, {"F_Phone", "单位电话"}, {"L_Name", "联系人"},
                 {"L_Phone", "联系电话"}, {"SName", "省份"}, {"SCity", "城市"}, {"U_Add", "联系地址"},
                 {"U_Ems", "邮政编码"}, {"WebPage", "网址"}, {"theEMail", "电子邮箱"}, {"theQQ", "QQ号码"},
                 {"theMemo", "经营范围"}, {"Remark", "备注"}, {"MDName", "门店名称"}},
        .groupTitle = "往来单位信息",
        .scope = ui::Scope::OwnStore,
        .save =
            [](Db& db, qint64 id, const ui::FieldValues& values) {
                const funds::UnitFields fields = ui::unitFields(values);
                // An id of 0 marks a new record, so it is added with the current actor. Any other
                // id is updated in place.
                if (id != 0) {
                    const Problem p = funds::updateUnit(db, id, fields);
                    return ui::SaveResult{id, p.message, p.field};
                }
                const funds::AddedUnit added = funds::addUnit(db, currentActor(), fields);
                return ui::SaveResult{added.id, added.problem.message, added.problem.field};
            },
        .remove =
            [](Db& db, qint64 id) {
                funds::deleteUnit(db, id);
                // An empty string reports no error to the screen.
                return QString();
            },
    };
    // SName becomes a province lookup. Phone columns get the phone pattern, and every other field
    // is a plain edit.
    for (const ui::PartnerField& f : ui::partnerFields()) {
        if (f.column == "SName")
            def.fields.append({f.column, f.label, lookup::DBComBS});
        else
            def.fields.append({f.column, f.label, {}, f.column.endsWith("_Phone") ? ui::kPhonePattern : QString()});
    }
    return def;
}

}  // namespace

TfrmUnits::TfrmUnits(Db& db, QWidget* parent) : MasterDataScreen(db, unitsDef(), parent) {
    setObjectName("TfrmUnits");
    addPopupAction("查询 &Q", "actQuery", [this] { query(); }, PopupWhen::Browsing);
    // Clearing the filter and relisting shows every live unit of the store again.
    addPopupAction("全部 &A", "actAll", [this] { setFilter({}); relist(); }, PopupWhen::Browsing);
}

void TfrmUnits::query() {
    TfrmUnits_Q dialog(db(), this);
    // Cancelling the dialog keeps the current filter and list.
    if (dialog.exec() != QDialog::Accepted) return;
    setFilter(dialog.filter());
    relist();
}

}  // namespace fv
