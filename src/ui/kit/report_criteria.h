// The criteria group of the report screens: a date range, a store (choosing one ticks it and
// fills the handler and warehouse lists with the store's staff and warehouses), a handler and,
// where the report has one, a warehouse; each ticked when chosen. read() checks them in order: an
// inverted range, then each ticked criterion left empty.
#pragma once

#include <QGroupBox>
#include <optional>

#include "data/db.h"

class QCheckBox;
class QComboBox;
class QDateEdit;

namespace fv::ui {

struct CriteriaSpec {
    QString title;           // the group's title
    QString dateCaption;     // "营业日期", "收款日期", …
    QString handlerRefusal;  // shown for a ticked handler left empty
    bool warehouse = false;  // offers 仓库名称
    int monthsBack = 0;      // the start date's default: this many months before the business date
};

inline const QString InvertedRange = QStringLiteral("起始日期不能大于截止日期，请重新选择日期！");

class ReportCriteria : public QGroupBox {
    Q_OBJECT
public:
    ReportCriteria(Db& db, const CriteriaSpec& spec, QWidget* parent = nullptr);

    struct Chosen {
        QString from, to;                   // "yyyy-MM-dd"
        QString store, handler, warehouse;  // empty when not ticked
    };
    // The criteria, or nothing after a refusal (shown, its field focused).
    std::optional<Chosen> read();

private:
    void chooseStore(const QString& store);

    Db& db_;
    CriteriaSpec spec_;
    QCheckBox *dateTick_, *storeTick_, *handlerTick_, *warehouseTick_ = nullptr;
    QDateEdit *from_, *to_;
    QComboBox *store_, *handler_, *warehouse_ = nullptr;
};

}  // namespace fv::ui
