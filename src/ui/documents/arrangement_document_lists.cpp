/*
 * Constructors of the fifteen arrangement list screens: a manage, a query and a line-query screen
 * for each of purchase, sale, transfer, loss and overflow. Each manage screen is built from its
 * kind's document declaration in documents. Its query and line-query screens share the kind's
 * screen set from ui, so both list the same kind. Each constructor only sets the object name to
 * its own class name.
 */
#include "ui/documents/arrangement_document_lists.h"

namespace fv {

// The manage screen takes the document kind itself, while the two query screens below take the
// screen set for that kind.
TfrmSP_JH_M::TfrmSP_JH_M(Db& db, QWidget* parent) : DocumentManage(db, documents::arrangementPurchase(), parent) {
    setObjectName("TfrmSP_JH_M");
}

// The query and line-query screens are given the same set, so a header query and its line query
// always cover the same documents.
TfrmSP_JH_Q::TfrmSP_JH_Q(Db& db, QWidget* parent) : DocumentQuery(db, ui::arrangementPurchaseScreens(), parent) {
    setObjectName("TfrmSP_JH_Q");
}

TfrmSP_JH_MX::TfrmSP_JH_MX(Db& db, QWidget* parent)
    : DocumentLineQuery(db, ui::arrangementPurchaseScreens(), parent) {
    setObjectName("TfrmSP_JH_MX");
}

TfrmSP_XS_M::TfrmSP_XS_M(Db& db, QWidget* parent) : DocumentManage(db, documents::arrangementSale(), parent) {
    setObjectName("TfrmSP_XS_M");
}

TfrmSP_XS_Q::TfrmSP_XS_Q(Db& db, QWidget* parent) : DocumentQuery(db, ui::arrangementSaleScreens(), parent) {
    setObjectName("TfrmSP_XS_Q");
}

TfrmSP_XS_MX::TfrmSP_XS_MX(Db& db, QWidget* parent)
    : DocumentLineQuery(db, ui::arrangementSaleScreens(), parent) {
    setObjectName("TfrmSP_XS_MX");
}

// A transfer differs from the others only in the declaration passed here; the screen classes are
// the same three bases.
TfrmSP_DB_M::TfrmSP_DB_M(Db& db, QWidget* parent) : DocumentManage(db, documents::arrangementTransfer(), parent) {
    setObjectName("TfrmSP_DB_M");
}

TfrmSP_DB_Q::TfrmSP_DB_Q(Db& db, QWidget* parent) : DocumentQuery(db, ui::arrangementTransferScreens(), parent) {
    setObjectName("TfrmSP_DB_Q");
}

TfrmSP_DB_MX::TfrmSP_DB_MX(Db& db, QWidget* parent)
    : DocumentLineQuery(db, ui::arrangementTransferScreens(), parent) {
    setObjectName("TfrmSP_DB_MX");
}

TfrmSP_BS_M::TfrmSP_BS_M(Db& db, QWidget* parent) : DocumentManage(db, documents::arrangementLoss(), parent) {
    setObjectName("TfrmSP_BS_M");
}

TfrmSP_BS_Q::TfrmSP_BS_Q(Db& db, QWidget* parent) : DocumentQuery(db, ui::arrangementLossScreens(), parent) {
    setObjectName("TfrmSP_BS_Q");
}

TfrmSP_BS_MX::TfrmSP_BS_MX(Db& db, QWidget* parent)
    : DocumentLineQuery(db, ui::arrangementLossScreens(), parent) {
    setObjectName("TfrmSP_BS_MX");
}

// Overflow ends the set; a sixth kind would need three more constructors like these, plus matching
// header declarations.
TfrmSP_BY_M::TfrmSP_BY_M(Db& db, QWidget* parent) : DocumentManage(db, documents::arrangementOverflow(), parent) {
    setObjectName("TfrmSP_BY_M");
}

TfrmSP_BY_Q::TfrmSP_BY_Q(Db& db, QWidget* parent) : DocumentQuery(db, ui::arrangementOverflowScreens(), parent) {
    setObjectName("TfrmSP_BY_Q");
}

TfrmSP_BY_MX::TfrmSP_BY_MX(Db& db, QWidget* parent)
    : DocumentLineQuery(db, ui::arrangementOverflowScreens(), parent) {
    setObjectName("TfrmSP_BY_MX");
}

}  // namespace fv
