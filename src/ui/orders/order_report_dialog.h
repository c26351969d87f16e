// 订单报表: the order report of a date range (the work date by default), optionally of one store
// and one order taker. "统计" refuses a start after the end and a ticked store or order taker
// without a choice, then fills the eight summaries, each with its 金额合计, and the totals
// under them: 营业总计, 实收总计, 应收总计, 支出总计 and 结余总计. No export. The statements
// run off the window's thread with a progress window that can cancel them (ui/kit/stepped_run.h);
// the summaries change only once all of them are in.
#pragma once

#include <QDialog>

#include "data/db.h"
#include "orders/order_report.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QTableWidget;

namespace fv {

namespace ui {
class SteppedRun;
}

class TfrmDD_BB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDD_BB(Db& db, QWidget* parent = nullptr);

    // A "统计" is still reading.
    bool isReporting() const;

public slots:
    // "统计".
    void runReport();

private:
    // A summary: its group with a table and the 金额合计 line under it.
    struct Summary {
        QTableWidget* table;
        QLabel* total;
    };
    Summary addSummary(const QString& title, const QString& objectName, const QStringList& captions, int row, int column);
    void show(const Summary& s, const QList<orders::PersonSummary>& rows);
    void show(const Summary& s, const QList<orders::AmountSummary>& rows);
    void show(const orders::OrderReport& r);
    void offerOrderTakers(const QString& store);

    Db& db_;
    ui::SteppedRun* run_;
    QDateEdit *from_, *to_;
    QCheckBox *storeTick_, *takerTick_;
    QComboBox *store_, *taker_;
    Summary members_, memberPatterns_, walkInPatterns_, allPatterns_, methods_, walkIns_, badDebts_, expenses_;
    QLabel *turnover_, *received_, *owed_, *spent_, *balance_;
};

}  // namespace fv
