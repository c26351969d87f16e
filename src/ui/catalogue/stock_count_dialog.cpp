/*
 * Builds the one-box count form and saves the count with a compare-and-set loop. Each save passes
 * expected_, the count the dialog believes the row holds, and stock::setStockCount answers Done,
 * Gone or Changed. On Changed the dialog takes the row's new count as expected_ and asks before
 * trying the same typed count again; declining leaves the dialog open with expected_ already
 * updated. Done and Gone both accept the dialog, which tells the caller to run its list again.
 */
#include "ui/catalogue/stock_count_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "session/session.h"
#include "stock/stock_counts.h"
#include "ui/kit/form_helpers.h"

namespace fv::ui {

namespace {

// Nine digits: every count up to stock::MaxStockCount.
constexpr int CountDigits = 9;

}  // namespace

StockCountDialog::StockCountDialog(Db& db, StockCountDef def, QWidget* parent)
    : QDialog(parent), db_(db), def_(std::move(def)), expected_(def_.listed) {
    auto* layout = new QVBoxLayout(this);
    groups_ = new QVBoxLayout;
    layout->addLayout(groups_);
    auto* group = new QGroupBox(def_.groupCaption);
    group->setObjectName("countGroup");
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel("库存数量"));
    // The box takes at most CountDigits digits and no sign, so the text can never hold a negative
    // count.
    count_ = limitedEdit(group, "edCount", CountDigits, "[0-9]*");
    count_->setText(QString::number(def_.listed));
    row->addWidget(count_, 1);
    groups_->addWidget(group);
    layout->addLayout(dialogButtons(this, "保存", "btnSave", [this] { save(); }));
    connect(count_, &QLineEdit::returnPressed, this, &StockCountDialog::save);
    // Focusing and selecting the prefilled count lets typing replace it and Enter save at once.
    count_->setFocus();
    count_->selectAll();
}

void StockCountDialog::save() {
    const QString text = count_->text().trimmed();
    if (text.isEmpty() && !def_.emptyIsZero) {
        message(this, "库存数量 不能为空！");
        count_->setFocus();
        return;
    }
    // An empty box reaches this line only when emptyIsZero is set, and it then saves 0.
    const qint64 count = text.isEmpty() ? 0 : text.toLongLong();
    for (;;) {
        stock::CountAnswer answer;
        // When runGuarded returns false, the dialog stays open and the loop does not try again.
        if (!runGuarded(this, [&] {
                answer = stock::setStockCount(db_, def_.kind, def_.rowId, expected_, count, currentActor());
            }))
            return;
        switch (answer.outcome) {
        case stock::CountOutcome::Done:
            message(this, def_.savedMessage);
            accept();
            return;
        case stock::CountOutcome::Gone:
            message(this, "该库存记录 已被删除！");
            accept();
            return;
        case stock::CountOutcome::Changed:
            // Example: the row was listed at 10 and another document moved it to 12. expected_
            // becomes 12, and if the user agrees, the next pass compares with 12 and writes the
            // same typed count.
            expected_ = answer.count;
            if (!ask(this, QString("库存数量 已被其他操作改为 %1，确定要改为 %2 吗？").arg(answer.count).arg(count),
                     "修改库存"))
                return;
        }
    }
}

}  // namespace fv::ui
