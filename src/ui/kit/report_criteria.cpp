/*
 * Builds the criteria group of a report and reads it back. The constructor lays out a date row,
 * store, handler and optional warehouse rows, each with a tick that a choice sets. The store list
 * is filled once from the database. Choosing a store refills the handler and warehouse lists with
 * that store's entries. read() refuses an inverted range or a ticked, empty box, showing the
 * refusal and focusing the field; otherwise it returns the dates and the ticked choices.
 */
#include "ui/kit/report_criteria.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>

#include "data/services.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv::ui {

ReportCriteria::ReportCriteria(Db& db, const CriteriaSpec& spec, QWidget* parent)
    : QGroupBox(spec.title, parent), db_(db), spec_(spec) {
    setObjectName("criteria");
    // Without a valid session work date, the range is built around today.
    const QDate work = Session().workDate().isValid() ? Session().workDate() : QDate::currentDate();
    auto* grid = new QGridLayout(this);
    const auto tick = [this](const QString& caption, const char* name) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(name);
        return box;
    };
    dateTick_ = tick(spec.dateCaption, "chkDate");
    // With monthsBack 0, the range starts and ends on the same day.
    from_ = new QDateEdit(work.addMonths(-spec.monthsBack), this);
    to_ = new QDateEdit(work, this);
    from_->setObjectName("edFrom");
    to_->setObjectName("edTo");
    for (QDateEdit* d : {from_, to_}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
        // Connected after the dates are set, so only later edits tick the date row.
        connect(d, &QDateEdit::dateChanged, dateTick_, [this] { dateTick_->setChecked(true); });
    }
    grid->addWidget(dateTick_, 0, 0);
    grid->addWidget(from_, 0, 1);
    grid->addWidget(new QLabel("至", this), 0, 2);
    grid->addWidget(to_, 0, 3);

    storeTick_ = tick("门店名称", "chkMDName");
    store_ = choiceBox(this, "edMDName", {}, {});
    // Only the store list is filled here; the handler and warehouse lists stay empty until a store
    // is chosen.
    runGuarded(this, [&] { store_->addItems(lookup::DBComBStore(db)); });
    // No store is preselected, so the box shows empty until the user picks one.
    store_->setCurrentIndex(-1);
    grid->addWidget(storeTick_, 1, 0);
    grid->addWidget(store_, 1, 1, 1, 3);

    handlerTick_ = tick("经  手  人", "chkUName");
    handler_ = choiceBox(this, "edUName", {}, {});
    grid->addWidget(handlerTick_, 2, 0);
    grid->addWidget(handler_, 2, 1, 1, 3);
    // textActivated fires only on a user's choice, so chooseStore's refills do not tick this row.
    connect(handler_, &QComboBox::textActivated, handlerTick_, [this] { handlerTick_->setChecked(true); });

    if (spec.warehouse) {
        warehouseTick_ = tick("仓库名称", "chkWName");
        warehouse_ = choiceBox(this, "edWName", {}, {});
        grid->addWidget(warehouseTick_, 3, 0);
        grid->addWidget(warehouse_, 3, 1, 1, 3);
        connect(warehouse_, &QComboBox::textActivated, warehouseTick_, [this] { warehouseTick_->setChecked(true); });
    }
    // Connected last, after warehouse_ is either built or left null.
    connect(store_, &QComboBox::textActivated, this, &ReportCriteria::chooseStore);
}

void ReportCriteria::chooseStore(const QString& store) {
    storeTick_->setChecked(true);
    runGuarded(this, [&] {
        // The old store's handlers and warehouses are dropped, and the new lists start unselected.
        handler_->clear();
        handler_->addItems(lookup::DBComArtificer(db_, store));
        handler_->setCurrentIndex(-1);
        if (warehouse_) {
            warehouse_->clear();
            warehouse_->addItems(lookup::DBComBWareMD(db_, store));
            warehouse_->setCurrentIndex(-1);
        }
    });
}

std::optional<ReportCriteria::Chosen> ReportCriteria::read() {
    // The date range always applies, ticked or not.
    if (from_->date() > to_->date()) {
        message(this, InvertedRange);
        from_->setFocus();
        return std::nullopt;
    }
    const struct {
        QCheckBox* tick;
        QComboBox* box;
        QString refusal;
    } choices[] = {{storeTick_, store_, "请选择 门店名称！"},
                   {handlerTick_, handler_, spec_.handlerRefusal},
                   {warehouseTick_, warehouse_, "请选择 仓库名称！"}};
    for (const auto& c : choices) {
        if (c.tick && c.tick->isChecked() && c.box->currentText().trimmed().isEmpty()) {
            message(this, c.refusal);
            c.box->setFocus();
            return std::nullopt;
        }
    }
    const auto chosen = [](QCheckBox* tick, QComboBox* box) {
        // An unticked row yields an empty string even if its box holds text.
        return tick && tick->isChecked() ? box->currentText().trimmed() : QString();
    };
    return Chosen{from_->date().toString("yyyy-MM-dd"), to_->date().toString("yyyy-MM-dd"), chosen(storeTick_, store_),
                  chosen(handlerTick_, handler_), chosen(warehouseTick_, warehouse_)};
}

}  // namespace fv::ui
