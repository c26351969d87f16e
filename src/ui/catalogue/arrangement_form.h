// The fields of an arrangement as the entry, edit and quick-add screens show them: category,
// name, unit, prices, remark, code, flower language and (on the entry screen) the florist; the
// picture chosen with "上传图片", shown at once and stored only after the save; and the bill of
// materials on a line grid, with its total line under it. The total amount follows every change
// of the grid into 成本单价. The refusals of a save are shown at their field ("bill": the grid).
#pragma once

#include <QHash>
#include <QList>
#include <QWidget>
#include <functional>

#include "data/db.h"
#include "stock/arrangements.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace fv {

namespace ui {
class LineGrid;
class PictureArea;
}  // namespace ui

class ArrangementForm : public QWidget {
    Q_OBJECT
public:
    enum class Kind {
        Entry,     // 花艺录入: with the florist; the bill's prices become the materials' purchase prices
        Edit,      // 花艺修改
        QuickAdd,  // 新增花艺: the cost is the bill's total and is not typed
    };
    ArrangementForm(Db& db, Kind kind, QWidget* parent);

    // The fields as typed; drawCode while the code box holds the proposal.
    stock::ArrangementFields fields() const;
    void setFields(const stock::ArrangementFields& f);
    // Puts the next arrangement code in the code box as a proposal that takes nothing: while the
    // box holds it, the save draws the code (the proposal unless another save took it meanwhile).
    void proposeCode();
    // The grid rows holding a material, in grid order, as typed.
    QList<stock::BillLine> bill() const;
    void setBill(const QList<stock::BillRow>& rows);

    // Shows a refusal of a save and focuses its field.
    void showProblem(const Problem& problem);
    // The field of a BSP column, or the grid for "bill" (nullptr for another name).
    QWidget* field(const QString& column) const;
    ui::LineGrid* billGrid() const { return grid_; }

    // Shows a stored picture (the edit screen's thumbnail).
    void showPicture(const QImage& picture);
    // Asks for the picture to upload; the default opens a file dialog. Empty: nothing chosen.
    std::function<QString()> chooseFile;
    // Stores the picture chosen with "上传图片" (if any) as the arrangement's; '' when done or when
    // none was chosen, otherwise why it could not be stored.
    [[nodiscard]] QString storeChosenPicture(const QString& code) const;

private:
    void choosePicture();
    void billChanged();

    Db& db_;
    Kind kind_;
    QHash<QString, QLineEdit*> lines_;
    QHash<QString, QComboBox*> lists_;
    ui::PictureArea* picture_;
    QString chosenPicture_;
    QString proposedCode_;
    ui::LineGrid* grid_;
    QLabel* total_;
};

}  // namespace fv
