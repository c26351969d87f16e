// 会员折扣批量设置 and 会员积分批量设置: one screen for two fields. "查询" lists the live members
// matching the criteria (入会日期, 消费次数, 消费金额, 卡号, 姓名) with their totals and keeps the
// criteria; "设置", after a confirmation, sets the discount or the points ratio of every live
// member matching the kept criteria, lists them again and waits for the next "查询".
#pragma once

#include "members/batch_settings.h"
#include "ui/kit/number_field.h"
#include "ui/kit/query_screen.h"

class QLineEdit;
class QPushButton;

namespace fv {

// What tells the two screens apart.
struct BatchScreenDecl {
    members::BatchField field;
    QString caption;       // "会员折扣批量设置"
    QString column;        // "theZK"
    QString columnAlias;   // first grid column, "折扣"
    QString group;         // "批量折扣"
    QString valueDefault;  // Session value the box starts with
    ui::NumberKind valueKind;  // what the box takes
    QString valueHint;     // shown under the box
    QString confirmation;
};

class BatchSettingsScreen : public ui::QueryScreen {
    Q_OBJECT
public:
    BatchSettingsScreen(Db& db, BatchScreenDecl decl, QWidget* parent);

    static ListQuery query(const BatchScreenDecl& decl);

protected:
    SqlFragment buildFilter() override;

private:
    void setValue();

    BatchScreenDecl decl_;
    members::BatchCriteria criteria_;  // those of the last "查询"
    ui::DateRangeFilter* joined_;
    ui::NumberRangeFilter *count_, *money_;
    ui::TextFilter *card_, *name_;
    QLineEdit* value_;
    QPushButton* set_;
};

class TfrmCustom_ZK : public BatchSettingsScreen {
    Q_OBJECT
public:
    explicit TfrmCustom_ZK(Db& db, QWidget* parent = nullptr);
};

class TfrmCustom_JF : public BatchSettingsScreen {
    Q_OBJECT
public:
    explicit TfrmCustom_JF(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv
