#include "ui/catalogue/label_screens.h"

#include <QAction>
#include <QPushButton>

#include "data/money.h"
#include "data/services.h"
#include "session/session.h"
#include "ui/kit/filter_rows.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/print_preview.h"

namespace fv {

namespace {

constexpr auto kMoney = ColumnKind::Money;

LabelScreenDef materialLabels(Db& db) {
    return {.screen = {.caption = "花材条码打印",
                       .query = {.from = "BHC",
                                 .columns = {{"theType", "花材分类"},
                                             {"theNum", "编号"},
                                             {"theName", "花材名称"},
                                             {"theUnit", "单位"},
                                             {"theJJ", "进货单价", 80, false, kMoney},
                                             {"theFJ", "销售单价", 80, false, kMoney},
                                             {"Remark", "备注"},
                                             {"ID", "ID", 0, true}},
                                 .where = "theDel = '否'",
                                 .orderBy = "theType, theName, ID"}},
            .priceColumn = "theFJ",
            .nameCaption = "花材名称",
            .typeCaption = "花材分类",
            .categories = lookup::DBComHCType(db)};
}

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
                                             {"Remark", "备注"},
                                             {"ID", "ID", 0, true}},
                                 .where = "theDel = '否'",
                                 .orderBy = "theType, theName, ID"}},
            .priceColumn = "theMoney",
            .nameCaption = "花艺名称",
            .typeCaption = "花艺分类",
            .categories = lookup::DBComSPType(db)};
}

}  // namespace

LabelScreen::LabelScreen(Db& db, LabelScreenDef def, QWidget* parent)
    : QueryScreen(db, def.screen, parent),
      table_(def.screen.query.from),
      priceColumn_(def.priceColumn),
      orderBy_(def.screen.query.orderBy) {
    addFilter(new ui::ChoiceFilter(def.typeCaption, "theType", def.categories));
    addFilter(new ui::TextFilter(def.nameCaption, "theName", ui::TextFilter::Match::Contains, true, "thePY"));

    auto* print = addButton("打印", "btnPrint");
    auto* pdf = addButton("PDF", "btnPdf");
    for (QPushButton* b : {print, pdf}) {
        b->setEnabled(false);
        connect(this, &QueryScreen::queried, b, [b] { b->setEnabled(true); });
    }
    connect(print, &QPushButton::clicked, this, [this] { preview(0); });
    connect(pdf, &QPushButton::clicked, this, &LabelScreen::writePdf);
    addPopupAction("打印 &P", "actPrintRow", ui::Right::None,
                   [this] { preview(selectedValue("ID").toLongLong()); });
}

std::vector<print::LabelRow> LabelScreen::labelRows(qint64 onlyId) {
    // Table, columns and order come from the declaration; the condition is the list's own.
    SqlFragment where = listedCondition();
    if (onlyId) where += SqlFragment{" AND (ID = ?)", {onlyId}};
    QSqlQuery q = db().exec("SELECT theNum, theName, " + priceColumn_ + " FROM " + table_ + " WHERE " + where.sql +
                                " ORDER BY " + orderBy_,
                            where.values);
    std::vector<print::LabelRow> rows;
    while (q.next()) rows.push_back({q.value(0).toString(), q.value(1).toString(), Money::fromVariant(q.value(2))});
    return rows;
}

void LabelScreen::preview(qint64 onlyId) {
    std::vector<print::LabelRow> rows;
    if (!ui::runGuarded(this, [&] { rows = labelRows(onlyId); })) return;
    ui::showPrintPreview(this, print::labelDocument(Session().DName, rows));
}

void LabelScreen::writePdf() {
    std::vector<print::LabelRow> rows;
    if (!ui::runGuarded(this, [&] { rows = labelRows(); })) return;
    ui::savePdf(this, print::labelDocument(Session().DName, rows), windowTitle() + ".pdf");
}

TfrmHC_TM::TfrmHC_TM(Db& db, QWidget* parent) : LabelScreen(db, materialLabels(db), parent) {}

TfrmSP_TM::TfrmSP_TM(Db& db, QWidget* parent) : LabelScreen(db, arrangementLabels(db), parent) {}

}  // namespace fv
