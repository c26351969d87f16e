/*
 * Constructors of the material sale, transfer, loss and overflow list screens. Each passes its
 * kind's documents accessor (manage) or its screen declaration (query and line query) to the
 * generic base, then sets the object name to its own class name.
 */
#include "ui/documents/material_document_lists.h"

namespace fv {

// The manage screen takes only the kind, so none of the declaration's export titles or widths
// reach it.
TfrmHC_XS_M::TfrmHC_XS_M(Db& db, QWidget* parent) : DocumentManage(db, documents::materialSale(), parent) {
    setObjectName("TfrmHC_XS_M");
}

TfrmHC_XS_Q::TfrmHC_XS_Q(Db& db, QWidget* parent) : DocumentQuery(db, ui::materialSaleScreens(), parent) {
    setObjectName("TfrmHC_XS_Q");
}

TfrmHC_XS_List::TfrmHC_XS_List(Db& db, QWidget* parent) : DocumentLineQuery(db, ui::materialSaleScreens(), parent) {
    setObjectName("TfrmHC_XS_List");
}

TfrmHC_DB_M::TfrmHC_DB_M(Db& db, QWidget* parent) : DocumentManage(db, documents::materialTransfer(), parent) {
    setObjectName("TfrmHC_DB_M");
}

TfrmHC_DB_Q::TfrmHC_DB_Q(Db& db, QWidget* parent) : DocumentQuery(db, ui::materialTransferScreens(), parent) {
    setObjectName("TfrmHC_DB_Q");
}

TfrmHC_DB_List::TfrmHC_DB_List(Db& db, QWidget* parent) : DocumentLineQuery(db, ui::materialTransferScreens(), parent) {
    setObjectName("TfrmHC_DB_List");
}

TfrmHC_Out_Gl::TfrmHC_Out_Gl(Db& db, QWidget* parent) : DocumentManage(db, documents::materialLoss(), parent) {
    setObjectName("TfrmHC_Out_Gl");
}

TfrmHC_Out_Q::TfrmHC_Out_Q(Db& db, QWidget* parent) : DocumentQuery(db, ui::materialLossScreens(), parent) {
    setObjectName("TfrmHC_Out_Q");
}

// The loss line query reads the same declaration as TfrmHC_Out_Q, so both use its 报损数量 heading and
// its export settings.
TfrmHC_BS_List::TfrmHC_BS_List(Db& db, QWidget* parent) : DocumentLineQuery(db, ui::materialLossScreens(), parent) {
    setObjectName("TfrmHC_BS_List");
}

TfrmHC_BY_M::TfrmHC_BY_M(Db& db, QWidget* parent) : DocumentManage(db, documents::materialOverflow(), parent) {
    setObjectName("TfrmHC_BY_M");
}

TfrmHC_BY_Q::TfrmHC_BY_Q(Db& db, QWidget* parent) : DocumentQuery(db, ui::materialOverflowScreens(), parent) {
    setObjectName("TfrmHC_BY_Q");
}

TfrmHC_BY_List::TfrmHC_BY_List(Db& db, QWidget* parent) : DocumentLineQuery(db, ui::materialOverflowScreens(), parent) {
    setObjectName("TfrmHC_BY_List");
}

}  // namespace fv
