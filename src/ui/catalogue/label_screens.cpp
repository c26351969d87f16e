/*
 * Defines the label screens over BHC (materials) and BSP (arrangements), each listing rows whose
 * theDel is '否'. The shared LabelScreen adds the category and name filters and the print actions.
 * 打印 and PDF rerun the listed statement to collect code, name and sale price for each row. The
 * pop-up action takes the same three values from the selected row. Both paths find their columns
 * by the aliases in the definition, so each alias must equal a column caption of the query.
 */
#include "ui/catalogue/label_screens.h"

#include <QAction>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/money.h"
#include "data/services.h"
#include "session/session.h"
#include "ui/kit/filter_rows.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/print_preview.h"

namespace fv {

namespace {

constexpr auto kMoney = ColumnKind::Money;

// The aliases below must match captions in the columns list: 编号, 花材名称 and 销售单价.
LabelScreenDef materialLabels(Db& db) {
    return {.screen = {.caption = "花材条码打印",
                       .query = {.from = "BHC",
                                 .columns = {{"theType", "花材分类"},
                                             {"theNum", "编号"},
                                             {"theName", "花材名称"},
                                             {"theUnit", "单位"},
                                             {"theJJ", "进货单价", 80, false, kMoney},
                                             {"theFJ", "销售单价", 80, false, kMoney},
                                             {"Remark", "备注"}},
                                 .where = "theDel = '否'",
                                 .orderBy = "theType, theName, ID"},
                       .sortable = true},
            .codeAlias = "编号",
            .nameAlias = "花材名称",
            .priceAlias = "销售单价",
            .typeCaption = "花材分类",
            .categories = lookup::DBComHCType(db)};
}

// Arrangements use 花艺编号 and 花艺名称 as code and name captions; the price is theMoney under 销售单价.
LabelScreenDef arrangementLabels(Db& db) {
    return {.screen = {.caption = "花艺条码打印",
                       .query = {.from = "BSP",
                                 .columns = {{"theNum", "花艺编号"},
                                             {"theType", "花艺分类"},
                                             {"theName", "花艺名称"},
                                             {"theUnit", "单位"},
                                             {"theMoney", "销售单价", 80, false, kMoney},
                                             {"theJJ", "进货单价", 80, false, kMoney},
                                             {"theHY", "花语"},
                                             {"Remark", "备注"}},
                                 .where = "theDel = '否'",
                                 .orderBy = "theType, theName, ID"},
                       .sortable = true},
            .codeAlias = "花艺编号",
            .nameAlias = "花艺名称",
            .priceAlias = "销售单价",
            .typeCaption = "花艺分类",
            .categories = lookup::DBComSPType(db)};
}

}  // namespace

LabelScreen::LabelScreen(Db& db, LabelScreenDef def, QWidget* parent)
    : QueryScreen(db, def.screen, parent),
      codeAlias_(def.codeAlias),
      nameAlias_(def.nameAlias),
      priceAlias_(def.priceAlias) {
    // The category filter matches theType against the catalogue's category list given in the
    // definition.
    addFilter(new ui::ChoiceFilter(def.typeCaption, "theType", def.categories));
    // The name filter is captioned with the name alias, matches theName by containment and is also
    // given thePY.
    addFilter(new ui::TextFilter(def.nameAlias, "theName", ui::TextFilter::Match::Contains, true, "thePY"));

    auto* print = addButton("打印", "btnPrint");
    auto* pdf = addButton("PDF", "btnPdf");
    // Both buttons stay disabled until the first query has run; after that nothing disables them
    // again.
    for (QPushButton* b : {print, pdf}) {
        b->setEnabled(false);
        connect(this, &QueryScreen::queried, b, [b] { b->setEnabled(true); });
    }
    // Labels of every listed row, to the preview or a PDF file; nothing when the rows cannot be read.
    const auto withListed = [this](auto action) {
        return [this, action] {
            std::vector<print::LabelRow> rows;
            if (ui::runGuarded(this, [&] { rows = labelRows(); })) action(rows);
        };
    };
    connect(print, &QPushButton::clicked, this, withListed([this](const auto& rows) { preview(rows); }));
    connect(pdf, &QPushButton::clicked, this, withListed([this](const auto& rows) {
                ui::savePdf(this, print::labelDocument(Session().DName, rows), windowTitle() + ".pdf");
            }));
    addPopupAction("打印 &P", "actPrintRow", ui::Right::None, [this] { preview(currentLabel()); });
}

std::vector<print::LabelRow> LabelScreen::labelRows() {
    // Reuses the screen's current listed statement, so the labels follow the active filters and
    // the list order.
    const SqlFragment listed = listedStatement();
    QSqlQuery q = db().exec(listed.sql, listed.values);
    const QSqlRecord columns = q.record();
    // Columns are located by alias in the result record, not by position.
    const int code = columns.indexOf(codeAlias_), name = columns.indexOf(nameAlias_),
              price = columns.indexOf(priceAlias_);
    std::vector<print::LabelRow> rows;
    while (q.next()) rows.push_back({q.value(code).toString(), q.value(name).toString(), Money::fromVariant(q.value(price))});
    return rows;
}

std::vector<print::LabelRow> LabelScreen::currentLabel() const {
    const QVariant code = selectedValue(codeAlias_);
    // With no selected row the code is invalid and the result is empty, so the preview shows no
    // label.
    if (!code.isValid()) return {};
    return {{code.toString(), selectedValue(nameAlias_).toString(), Money::fromVariant(selectedValue(priceAlias_))}};
}

void LabelScreen::preview(const std::vector<print::LabelRow>& rows) {
    // The label document is headed with the session's DName, for the preview here and for the PDF
    // alike.
    ui::showPrintPreview(this, print::labelDocument(Session().DName, rows));
}

// The concrete screens differ only in the definition they pass.
TfrmHC_TM::TfrmHC_TM(Db& db, QWidget* parent) : LabelScreen(db, materialLabels(db), parent) {}

TfrmSP_TM::TfrmSP_TM(Db& db, QWidget* parent) : LabelScreen(db, arrangementLabels(db), parent) {}

}  // namespace fv
