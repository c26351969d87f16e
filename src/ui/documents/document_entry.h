// The entry screen of a stock document, generated from its declaration (document_screens.h): the
// partner frame (its name looked up by initials or name with Enter or a double-click), the line
// grid with the kind's item lookup, the money frame, 保存 and 退出.
//
// - Every edit of the grid recomputes the total; the paid amount (a rental's deposit) follows it
//   and nothing is owed. Typing the paid amount sets the owed amount to the total minus the paid
//   amount. A kind may add a rent, a second date and its states (a rental's 租金, 回收日期 a month
//   after the work date, and 摆租状态 with the store's default state chosen).
// - 保存 saves through documents::saveDocument with the shop's stock switch; a refusal shows its
//   message and focuses its field, and nothing is written. A paid amount above the total is
//   saved only after the kind's question is answered Yes (No returns to the paid amount). After
//   the kind's message, which names the number saved, the screen is cleared for the next
//   document (warehouse, handler, method and date stay) or closes.
// - Enter moves to the next box; Escape does not close the screen (only 退出 does, or the
//   window's close button), so that a document half typed is not lost. Closing recounts the main
//   window's reminders, unless the kind's screens say otherwise.
// - A kind without money has one frame of its warehouse (a transfer's two, over every store's
//   warehouses), handler, remark and date; a production's frame has its florist, its material and
//   arrangement warehouses (the store's), remark and date. Where the lines belong to the (source)
//   warehouse, the item lookup asks for it first and choosing another empties the grid. An
//   arrangement loss offers 增加花材库存, which puts the lines' materials back with the save.
// - Arrangement kinds take their lines through the arrangement lookup
//   (ui/catalogue/arrangement_line_lookup.h).
#pragma once

#include <QDialog>
#include <QHash>
#include <optional>

#include "data/db.h"
#include "documents/documents.h"
#include "funds/partners.h"
#include "ui/documents/document_screens.h"
#include "ui/kit/line_grid_model.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace fv::ui {

class LineGrid;
class TypingWatch;

class DocumentEntry : public QDialog {
    Q_OBJECT
public:
    DocumentEntry(Db& db, const DocumentScreens& screens, QWidget* parent = nullptr);

    LineGrid* grid() const { return grid_; }
    // The document as the boxes hold it.
    documents::Document document() const;

public slots:
    // Empties the partner, the lines, the amounts and the remark.
    void clear();
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void buildLayout();
    void fillLists();
    void lookUpPartner();
    void takePartner(const std::optional<funds::Unit>& unit);
    std::optional<LineValues> lookUpItem(const QString& typed);
    void linesChanged();
    void paidTyped();
    // The warehouse whose stock the lines take: a transfer's source, else the document's.
    QComboBox* stockWarehouse() const;
    void stockWarehouseChosen();
    // Shows why the document is not saved and focuses the field concerned.
    void refuse(const Problem& problem);
    QWidget* fieldWidget(const QString& field) const;

    Db& db_;
    const DocumentScreens& screens_;
    const documents::DocumentKind& kind_;
    qint64 partnerId_ = 0;

    QHash<QString, QLineEdit*> partnerFields_;  // by Units column; "UName" is looked up
    LineGrid* grid_;
    QLineEdit *total_ = nullptr, *paid_ = nullptr, *owed_ = nullptr, *remark_;
    QLineEdit* rent_ = nullptr;
    QComboBox *method_ = nullptr, *handler_, *warehouse_, *source_ = nullptr, *state_ = nullptr;
    QDateEdit* date_;
    QDateEdit* until_ = nullptr;
    QCheckBox* materialsBack_ = nullptr;  // a loss's 增加花材库存
    QPushButton *save_, *exit_;
    TypingWatch* typing_;  // what was typed since the last clear
};

// The registry's factory of the entry screen of a declaration.
template <const DocumentScreens& (*Screens)()>
QWidget* makeDocumentEntry(Db& db, QWidget* parent) {
    return new DocumentEntry(db, Screens(), parent);
}

}  // namespace fv::ui
