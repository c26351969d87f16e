// A small chart beside a report's grid, drawn with QPainter: one or more series over the same
// categories (periods or sections), each as bars (side by side within a category) or as a line
// through the categories' centres, with a value axis from zero, a legend and the category names.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include "data/money.h"

namespace fv::ui {

class ReportChart : public QWidget {
    Q_OBJECT
public:
    enum class Style { Bars, Line };
    struct Series {
        QString name;
        QList<Money> values;  // one per category
        Style style = Style::Bars;
    };

    explicit ReportChart(QWidget* parent = nullptr);

    // Replaces what the chart shows and repaints it.
    void setData(const QStringList& categories, const QList<Series>& series);
    const QStringList& categories() const { return categories_; }
    const QList<Series>& series() const { return series_; }

    QSize sizeHint() const override { return {420, 260}; }
    QSize minimumSizeHint() const override { return {240, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList categories_;
    QList<Series> series_;
};

}  // namespace fv::ui
