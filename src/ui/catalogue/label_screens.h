// 花材条码打印 / 花艺条码打印: the live items of a catalogue (enabled or not) by category and
// name, and their barcode labels. "打印" previews a label for every listed item, in the order
// the list shows them, "PDF" writes the same labels to a file, and the pop-up's "打印 &P"
// previews the current row's label only. A query that lists nothing gives an empty preview.
#pragma once

#include <vector>

#include "print/labels.h"
#include "ui/kit/query_screen.h"

namespace fv {

// What differs between the two catalogues' label screens. A label shows the listed columns
// of these aliases: the code (as the barcode), the name (also the name filter's caption) and the
// sale price.
struct LabelScreenDef {
    ui::QueryScreenDef screen;
    QString codeAlias, nameAlias, priceAlias;
    QString typeCaption;  // caption of the category filter
    QStringList categories;
};

class LabelScreen : public ui::QueryScreen {
    Q_OBJECT
public:
    LabelScreen(Db& db, LabelScreenDef def, QWidget* parent);

    // The labels of the listed rows, in list order.
    std::vector<print::LabelRow> labelRows();
    // The label of the current row (none without one).
    std::vector<print::LabelRow> currentLabel() const;

private:
    void preview(const std::vector<print::LabelRow>& rows);

    QString codeAlias_, nameAlias_, priceAlias_;
};

class TfrmHC_TM : public LabelScreen {
    Q_OBJECT
public:
    TfrmHC_TM(Db& db, QWidget* parent = nullptr);
};

class TfrmSP_TM : public LabelScreen {
    Q_OBJECT
public:
    TfrmSP_TM(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv
