// The document-manage family: a list of documents (orders, stock documents) on the query family,
// and under it the lines of the current document, with pop-up actions on both lists gated by
// rights. A concrete screen declares the two statements, adds its filter rows and its actions.
//
// - The document list is the query family's grid: filters, "查询", kept criteria, the count on
//   the status line (the declared count label, "当前订单数："), export, pop-up actions.
// - The line list shows the lines whose key column holds the current document's key (a bound
//   value); it follows the document list's current row. After every listing the first document is
//   current, so its lines show at once.
// - Line actions run only with a current line and the right held, like the document actions.
// - A double-click on a document runs the action chosen for it ("查看 &V").
// - The list is filled when the screen opens, or only by the first "查询", as declared.
// - After an action, refreshAfterAction() lists again with the kept criteria and asks the main
//   window to recount its reminders.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "data/list_query.h"
#include "ui/kit/query_screen.h"

class QAction;
class QTableView;

namespace fv::ui {

struct DocumentManageDef {
    QueryScreenDef list;      // the documents (the count label is the status line)
    QString listHint;         // the document list's tooltip; empty: none
    bool listOnOpen = false;  // list with no filter when the screen opens; else wait for "查询"
    QString documentKey;      // alias of the document list's column that names a document ("订单编号")
    ListQuery lines;          // the lines: table, columns (hidden ones, widths), order
    QString linesKey;         // the lines' column that holds the document key ("theNum")
};

class DocumentManageScreen : public QueryScreen {
    Q_OBJECT
public:
    DocumentManageScreen(Db& db, DocumentManageDef def, QWidget* parent = nullptr);

    // Adds a pop-up action over the lines, run only with a current line and the right held.
    QAction* addLinePopupAction(const QString& text, const QString& objectName, Right right,
                                std::function<void()> handler);
    // A double-click on a document triggers this (document) pop-up action.
    void setDoubleClickAction(QAction* action);

    QTableView* lineGrid() const { return lines_; }
    // The current document's key; invalid without a current document.
    QVariant currentDocument() const { return selectedValue(def_.documentKey); }
    // A column (by alias) of the current line; invalid without one.
    QVariant selectedLineValue(const QString& alias) const;

public slots:
    // Lists the current document's lines again (as stored now).
    void showLines();
    // After an action: lists again with the kept criteria and recounts the main window's reminders.
    void refreshAfterAction();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct LineAction {
        QAction* action;
        Right right;
    };

    // Makes the first document current when the listing left none.
    void keepADocumentCurrent();
    void enableLineActions();

    DocumentManageDef def_;
    bool opened_ = false;
    QTableView* lines_;
    QueryModel* lineModel_;
    QList<LineAction> lineActions_;
};

}  // namespace fv::ui
