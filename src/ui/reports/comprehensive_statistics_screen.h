// 综合统计: the live orders, material purchases or expenses of a business-date range grouped by
// one dimension, with each group's count and amount and the totals, sorted as chosen. Choosing
// another table refills the dimension list and clears the choice. "统计" asks for the table, then
// the dimension; "Excel" writes the listed groups with their totals.
#pragma once

#include <QStringList>
#include <QWidget>

#include "data/db.h"
#include "reports/comprehensive_statistics.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace fv {

class TfrmZHTJ : public QWidget {
    Q_OBJECT
public:
    explicit TfrmZHTJ(Db& db, QWidget* parent = nullptr);

public slots:
    // "统计".
    void runStatistics();
    // "Excel".
    void exportStatistics();

private:
    void tableChosen();

    Db& db_;
    QDateEdit *from_, *to_;
    QComboBox *table_, *dimension_, *sort_, *direction_;
    QTableWidget* grid_;
    QLabel *records_, *count_, *amount_;
    QPushButton* excel_;
    // The statistics listed last: the export's title, the rows and the totals as shown.
    QString listedTitle_;
    QList<QStringList> listedRows_;
    QStringList listedTotals_;
};

}  // namespace fv
