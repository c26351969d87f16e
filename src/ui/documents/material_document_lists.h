// The list screens of the material sale, transfer, loss and overflow: each the manage, query and
// line-query screen of its kind's declaration (document_screens.h), under the class name the
// menu opens.
#pragma once

#include "ui/documents/document_lists.h"

namespace fv {

// 花材销售管理, 花材销售查询, 花材销售明细查询.
class TfrmHC_XS_M : public ui::DocumentManage {
public:
    explicit TfrmHC_XS_M(Db& db, QWidget* parent = nullptr);
};

class TfrmHC_XS_Q : public ui::DocumentQuery {
public:
    explicit TfrmHC_XS_Q(Db& db, QWidget* parent = nullptr);
};

class TfrmHC_XS_List : public ui::DocumentLineQuery {
public:
    explicit TfrmHC_XS_List(Db& db, QWidget* parent = nullptr);
};

// 花材调拨管理, 花材调拨查询, 花材调拨明细查询.
class TfrmHC_DB_M : public ui::DocumentManage {
public:
    explicit TfrmHC_DB_M(Db& db, QWidget* parent = nullptr);
};

class TfrmHC_DB_Q : public ui::DocumentQuery {
public:
    explicit TfrmHC_DB_Q(Db& db, QWidget* parent = nullptr);
};

class TfrmHC_DB_List : public ui::DocumentLineQuery {
public:
    explicit TfrmHC_DB_List(Db& db, QWidget* parent = nullptr);
};

// 花材报损管理, 花材报损查询, 花材报损明细查询.
class TfrmHC_Out_Gl : public ui::DocumentManage {
public:
    explicit TfrmHC_Out_Gl(Db& db, QWidget* parent = nullptr);
};

class TfrmHC_Out_Q : public ui::DocumentQuery {
public:
    explicit TfrmHC_Out_Q(Db& db, QWidget* parent = nullptr);
};

class TfrmHC_BS_List : public ui::DocumentLineQuery {
public:
    explicit TfrmHC_BS_List(Db& db, QWidget* parent = nullptr);
};

// 花材报溢管理, 花材报溢查询, 花材报溢明细.
class TfrmHC_BY_M : public ui::DocumentManage {
public:
    explicit TfrmHC_BY_M(Db& db, QWidget* parent = nullptr);
};

class TfrmHC_BY_Q : public ui::DocumentQuery {
public:
    explicit TfrmHC_BY_Q(Db& db, QWidget* parent = nullptr);
};

class TfrmHC_BY_List : public ui::DocumentLineQuery {
public:
    explicit TfrmHC_BY_List(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv
