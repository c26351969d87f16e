// 订单提成报表: the commissions of one store's order takers, florists and delivery persons, over
// its live orders (of an order-date range when 订单日期 is ticked), with the store's six settings.
// Choosing a store ticks 门店名称 and loads its saved settings. "统计" refuses a missing store and
// an empty or non-numeric box, saves the typed settings for the store when the user holds the
// modify right (without it the report uses them and saves nothing), and lists the three tables.
// "Excel" then writes them side by side under one title.
#pragma once

#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>

#include "data/db.h"
#include "orders/commissions.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace fv {

class TfrmDD_TC : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDD_TC(Db& db, QWidget* parent = nullptr);

public slots:
    // "统计".
    void runReport();
    // "Excel".
    void exportReport();

private:
    // The six boxes read, or nothing after a refusal (shown, the box focused).
    std::optional<orders::CommissionSettings> typedSettings();
    void showSettings(const orders::CommissionSettings& s);
    void loadStore(const QString& store);

    Db& db_;
    QCheckBox *storeTick_, *dateTick_;
    QComboBox* store_;
    QDateEdit *from_, *to_;
    QLineEdit *takerPercent_, *takerMinimum_, *floristPercent_, *floristMinimum_, *deliveryPerOrder_, *deliveryMinimum_;
    QTableWidget *takers_, *florists_, *deliverers_;
    QPushButton* excel_;
    QString exportTitle_;  // the title of the report listed last
    std::array<QList<QStringList>, 3> listed_;  // its takers, florists and delivery persons, as shown
};

}  // namespace fv
