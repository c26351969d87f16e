// The list screens of the arrangement purchase, sale, transfer, loss and overflow: each the manage,
// query and line-query screen of its kind's declaration (document_screens.h), under the class name
// the menu opens.
#pragma once

#include "ui/documents/document_lists.h"

namespace fv {

// 花艺进货管理, 花艺进货查询, 花艺进货明细查询.
class TfrmSP_JH_M : public ui::DocumentManage {
public:
    explicit TfrmSP_JH_M(Db& db, QWidget* parent = nullptr);
};

class TfrmSP_JH_Q : public ui::DocumentQuery {
public:
    explicit TfrmSP_JH_Q(Db& db, QWidget* parent = nullptr);
};

class TfrmSP_JH_MX : public ui::DocumentLineQuery {
public:
    explicit TfrmSP_JH_MX(Db& db, QWidget* parent = nullptr);
};

// 花艺销售管理, 花艺销售查询, 花艺销售明细查询.
class TfrmSP_XS_M : public ui::DocumentManage {
public:
    explicit TfrmSP_XS_M(Db& db, QWidget* parent = nullptr);
};

class TfrmSP_XS_Q : public ui::DocumentQuery {
public:
    explicit TfrmSP_XS_Q(Db& db, QWidget* parent = nullptr);
};

class TfrmSP_XS_MX : public ui::DocumentLineQuery {
public:
    explicit TfrmSP_XS_MX(Db& db, QWidget* parent = nullptr);
};

// 花艺调拨管理, 花艺调拨查询, 花艺调拨明细查询.
class TfrmSP_DB_M : public ui::DocumentManage {
public:
    explicit TfrmSP_DB_M(Db& db, QWidget* parent = nullptr);
};

class TfrmSP_DB_Q : public ui::DocumentQuery {
public:
    explicit TfrmSP_DB_Q(Db& db, QWidget* parent = nullptr);
};

class TfrmSP_DB_MX : public ui::DocumentLineQuery {
public:
    explicit TfrmSP_DB_MX(Db& db, QWidget* parent = nullptr);
};

// 花艺报损管理, 花艺报损查询, 花艺报损明细查询.
class TfrmSP_BS_M : public ui::DocumentManage {
public:
    explicit TfrmSP_BS_M(Db& db, QWidget* parent = nullptr);
};

class TfrmSP_BS_Q : public ui::DocumentQuery {
public:
    explicit TfrmSP_BS_Q(Db& db, QWidget* parent = nullptr);
};

class TfrmSP_BS_MX : public ui::DocumentLineQuery {
public:
    explicit TfrmSP_BS_MX(Db& db, QWidget* parent = nullptr);
};

// 花艺报溢管理, 花艺报溢查询, 花艺报溢明细查询.
class TfrmSP_BY_M : public ui::DocumentManage {
public:
    explicit TfrmSP_BY_M(Db& db, QWidget* parent = nullptr);
};

class TfrmSP_BY_Q : public ui::DocumentQuery {
public:
    explicit TfrmSP_BY_Q(Db& db, QWidget* parent = nullptr);
};

class TfrmSP_BY_MX : public ui::DocumentLineQuery {
public:
    explicit TfrmSP_BY_MX(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv
