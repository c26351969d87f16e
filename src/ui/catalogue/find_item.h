// TfrmFindSP "商品查找": the order's item finder over arrangements (花艺) and materials (花材). The
// search box and the two radio buttons choose what is listed: Enter in the box, a radio click and
// the opening run the search. Enter or a double-click on a row, or a save in the quick add that
// "新增" opens (新增花艺 for arrangements, 新增花材 for materials), picks that item and closes the
// finder as accepted; picked() then holds it.
#pragma once

#include <optional>

#include "ui/catalogue/order_item_lookup.h"
#include "ui/kit/picker_dialog.h"

class QLineEdit;
class QRadioButton;

namespace fv {

class TfrmFindSP : public ui::PickerDialog {
    Q_OBJECT
public:
    TfrmFindSP(Db& db, ItemFinderRequest request, QWidget* parent);

    std::optional<ItemPick> picked() const { return picked_; }

public slots:
    // Runs the search for the box's text and the chosen kind.
    void search();
    // "新增": the quick add of the chosen kind; after its save the new item is picked.
    void addItem();

private:
    stock::StockKind kind() const;

    Db& db_;
    ItemFinderRequest request_;
    QRadioButton* arrangements_;
    QRadioButton* materials_;
    QLineEdit* text_;
    std::optional<ItemPick> picked_;
};

}  // namespace fv
