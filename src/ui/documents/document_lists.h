// The list screens of a stock-document kind (documents/document_kind.h), generated from its
// declaration:
//
// - manage (caption + "管理"): the live documents of the user's store, newest first (a click on a
//   column title sorts them by it), with the current document's lines under them; the pop-up
//   offers the kind's state actions (a rental's 已摆 and 回收), voids the current document
//   (delete right) and offers its printed sheet, which stays disabled until the kind declares one;
// - query (caption + "查询"): the same lists over every store the user may see (or every store,
//   as the kind's screens declare), with the export;
// - line query (caption + "明细查询", or the declared title): one row per stored line of those
//   documents, with the export.
//
// Captions, columns and sums come from the kind (partner, total, paid, owed, rent, method, date,
// states) and from its items (花材 or 花艺: code, category, name). Criteria are tick-box rows; a kind
// with states adds radios of its states ("全部" first) that list again when chosen; choosing a
// store offers that store's warehouses and staff. What a kind's screens need beyond its
// declaration is in DocumentScreens (ui/documents/document_screens.h).
#pragma once

#include <QList>

#include "documents/document_kind.h"
#include "ui/documents/document_screens.h"
#include "ui/kit/document_manage_screen.h"

namespace fv::ui {

// The document list: manage lists carry the hidden keys ID and CID; query lists of a kind that
// keeps its cost show it (进货) and the profit (利润).
ListQuery documentList(const documents::DocumentKind& kind, bool withKeys, bool withCost);
// The lines of one document (joined by theNum), in line order.
ListQuery documentLines(const documents::DocumentKind& kind);
// One row per line of the live documents, by document date, newest first, and within a date the
// newest line first: the document date's index then yields a date range's lines already in order,
// so the first screenful needs no sort of the whole range.
ListQuery lineList(const documents::DocumentKind& kind);

class DocumentManage : public DocumentManageScreen {
    Q_OBJECT
public:
    DocumentManage(Db& db, const documents::DocumentKind& kind, QWidget* parent = nullptr);

public slots:
    // "注销 &D": asks, voids the current document as stored, says what came of it and lists again.
    void voidCurrent();
    // A state action of the pop-up (已摆, 回收): asks, acts when the listed document is in the
    // action's state, and lists again.
    void applyToCurrent(const documents::StateAction& action);

private:
    const documents::DocumentKind& kind_;
};

class DocumentQuery : public DocumentManageScreen {
    Q_OBJECT
public:
    DocumentQuery(Db& db, const DocumentScreens& screens, QWidget* parent = nullptr);
};

class DocumentLineQuery : public QueryScreen {
    Q_OBJECT
public:
    DocumentLineQuery(Db& db, const DocumentScreens& screens, QWidget* parent = nullptr);
};

}  // namespace fv::ui

namespace fv {

// 花材进货管理, 花材进货查询, 花材进货明细查询.
class TfrmHC_In_Gl : public ui::DocumentManage {
public:
    explicit TfrmHC_In_Gl(Db& db, QWidget* parent = nullptr);
};

class TfrmHC_In_Q : public ui::DocumentQuery {
public:
    explicit TfrmHC_In_Q(Db& db, QWidget* parent = nullptr);
};

class TfrmHC_In_Bill_Q : public ui::DocumentLineQuery {
public:
    explicit TfrmHC_In_Bill_Q(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv

namespace fv {

// 花材摆租管理, 花材摆租查询, 摆租明显查询.
class TfrmHC_BZ_M : public ui::DocumentManage {
public:
    explicit TfrmHC_BZ_M(Db& db, QWidget* parent = nullptr);
};

class TfrmHC_BZ_Q : public ui::DocumentQuery {
public:
    explicit TfrmHC_BZ_Q(Db& db, QWidget* parent = nullptr);
};

class TfrmHC_BZ_MX : public ui::DocumentLineQuery {
public:
    explicit TfrmHC_BZ_MX(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv

namespace fv {

// 花艺制作管理, 花艺制作查询, 花艺制作明细查询.
class TfrmSP_ZZ_M : public ui::DocumentManage {
public:
    explicit TfrmSP_ZZ_M(Db& db, QWidget* parent = nullptr);
};

class TfrmSP_ZZ_Q : public ui::DocumentQuery {
public:
    explicit TfrmSP_ZZ_Q(Db& db, QWidget* parent = nullptr);
};

class TfrmSP_ZZ_MX : public ui::DocumentLineQuery {
public:
    explicit TfrmSP_ZZ_MX(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv
