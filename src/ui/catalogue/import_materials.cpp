/*
 * Builds the 花材导入 dialog with a stock tick box and a warehouse drop-down, both added as options of
 * the sheet import. On 导入 it checks those options and asks about any stock the sheet would leave
 * out. It then runs stock::importMaterials under the base dialog's progress and turns the result
 * into the closing outcome.
 */
#include "ui/catalogue/import_materials.h"

#include <QCheckBox>
#include <QComboBox>

#include "data/services.h"
#include "session/session.h"
#include "stock/material_import.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv {

TfrmD_HC::TfrmD_HC(Db& db, QWidget* parent) : SheetImportDialog("花材导入", parent), db_(db) {
    setObjectName("TfrmD_HC");
    setColumnWidths({80, 80, 120, 40, 60, 60, 60, 80});
    withStock_ = new QCheckBox("仓库名称");
    withStock_->setObjectName("cbWithStock");
    warehouse_ = new QComboBox;
    warehouse_->setObjectName("cbWarehouse");
    ui::runGuarded(this, [&] { warehouse_->addItems(lookup::DBComBWare(db_)); });
    // Preselects the session's warehouse; findText gives -1 when theCK is not listed, which leaves
    // nothing chosen and the text empty.
    warehouse_->setCurrentIndex(warehouse_->findText(Session().theCK));
    // Picking a warehouse by hand ticks 仓库名称, so choosing one means importing stock; the preset on
    // the line above does not trigger activated.
    connect(warehouse_, &QComboBox::activated, withStock_, [this] { withStock_->setChecked(true); });
    addOption(withStock_);
    addOption(warehouse_);
    // Without separate stock per warehouse there is no opening stock to book.
    const bool byWarehouse = Session().DKC != "False";
    withStock_->setVisible(byWarehouse);
    warehouse_->setVisible(byWarehouse);
}

void TfrmD_HC::importRows() {
    stock::MaterialImportOptions options;
    options.withStock = withStock_->isChecked();  // never ticked while hidden
    options.warehouse = warehouse_->currentText();
    options.actor = currentActor();
    // Example: ticked with no warehouse, because the session's one was not listed, stops here
    // before anything is imported.
    if (options.withStock && options.warehouse.isEmpty()) {
        ui::message(this, "请选择 仓库名称！", "", ui::Icon::Warning);
        warehouse_->setFocus();
        return;
    }
    // A sheet's stock left out unnoticed would look imported: asked first, No goes back to the
    // warehouse choice.
    if (!withStock_->isHidden()) {
        const QString note = stock::stockLeftOutNote(table().headings, table().rows, options);
        if (!note.isEmpty() && !ui::ask(this, note + "\n不导入库存数量，继续导入花材吗？", "花材导入")) {
            warehouse_->setFocus();
            return;
        }
    }
    runImport("正在导入花材……", [&](const ui::ImportProgress& progress) {
        const stock::MaterialImportResult r =
            stock::importMaterials(db_, table().headings, table().rows, options, progress);
        // The service's problem, cancellation, report text and skipped-row lines become the
        // outcome the base dialog reports.
        return ui::ImportOutcome{r.problem, r.cancelled, r.report.describe(), skippedRowLines(r.report.skipped)};
    });
}

}  // namespace fv
