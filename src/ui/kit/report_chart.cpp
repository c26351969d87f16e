/*
 * Paints the report chart. setData only stores the categories and series and schedules a repaint;
 * paintEvent does the rest on each paint. It finds the value range over every series with zero
 * kept inside, and rounds the range out to a tick step. It leaves room for the widest axis value,
 * the legend and the category names. It then draws the grid lines, the zero axis, the legend, the
 * names that fit, and each series as bars or a line, coloured from a four-colour palette by series
 * index.
 */
#include "ui/kit/report_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace fv::ui {

namespace {

const QColor Palette[] = {QColor(0x3b, 0x7d, 0xd8), QColor(0xe0, 0x6c, 0x3c), QColor(0x4c, 0xaf, 0x50),
                          QColor(0x9c, 0x5f, 0xc6)};

// Amounts become plot positions here only; the figures themselves stay exact in the grid.
double plotted(Money m) { return double(m.raw()) / double(Money::Scale); }

// A tick step of 1, 2 or 5 times a power of ten giving about `ticks` steps over `span`.
double niceStep(double span, int ticks) {
    // Example: span 37 over 5 ticks gives raw 7.4 and power 1; 7.4 exceeds 5, so the step is 10.
    // Span 1200 gives raw 240 and power 100; the step is 500.
    const double raw = span / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0})
        if (raw <= f * power) return f * power;
    return 10 * power;
}

}  // namespace

ReportChart::ReportChart(QWidget* parent) : QWidget(parent) {
    setObjectName("reportChart");
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void ReportChart::setData(const QStringList& categories, const QList<Series>& series) {
    categories_ = categories;
    series_ = series;
    update();
}

void ReportChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(font());
    const int lineHeight = fm.height();

    // Value range, always including zero.
    double low = 0, high = 0;
    for (const Series& s : series_)
        for (Money m : s.values) low = std::min(low, plotted(m)), high = std::max(high, plotted(m));
    // Both ends stay 0 only when every value is zero or there are no values; 0..1 keeps the span
    // positive for niceStep and y().
    if (high - low <= 0) high = low + 1;
    const double step = niceStep(high - low, 5);
    // Example: values from -30 to 1200 give step 500, so the axis runs from -500 to 1500.
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;

    // The appended "-" reserves room for a minus sign beside the longer end value.
    const QString widest = QString::number(std::max(std::abs(low), std::abs(high)), 'f', 0) + "-";
    const QRect plot = rect().adjusted(fm.horizontalAdvance(widest) + 10, lineHeight * 2, -10, -lineHeight * 2);
    // Too small a widget draws nothing at all, not even the legend.
    if (plot.width() < 20 || plot.height() < 20) return;
    // Maps a value to a pixel row, with low at the plot's bottom and high at its top.
    const auto y = [&](double v) { return plot.bottom() - (v - low) / (high - low) * plot.height(); };

    // Axis, grid lines and their values.
    p.setPen(QColor(0xdd, 0xdd, 0xdd));
    // The half-step slack keeps the top line despite drift from adding the step repeatedly.
    for (double v = low; v <= high + step / 2; v += step) {
        const double at = y(v);
        p.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
        // Values are written in the text colour, then the pen goes back to grey for the next grid
        // line.
        p.setPen(palette().color(QPalette::Text));
        p.drawText(QRectF(0, at - lineHeight / 2.0, plot.left() - 6, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(v, 'f', 0));
        p.setPen(QColor(0xdd, 0xdd, 0xdd));
    }
    p.setPen(palette().color(QPalette::Text));
    // The zero axis is drawn over the grey grid lines in the text colour.
    p.drawLine(QPointF(plot.left(), y(0)), QPointF(plot.right(), y(0)));

    // Legend.
    int legendX = plot.left();
    for (int i = 0; i < series_.size(); ++i) {
        const QColor colour = Palette[i % std::size(Palette)];
        p.fillRect(QRect(legendX, lineHeight / 2, lineHeight - 4, lineHeight - 4), colour);
        legendX += lineHeight;
        p.drawText(legendX, lineHeight / 2 + fm.ascent() - 2, series_[i].name);
        legendX += fm.horizontalAdvance(series_[i].name) + 16;
    }

    const int n = int(categories_.size());
    if (n == 0) return;
    const double slot = double(plot.width()) / n;
    const int bars = int(std::count_if(series_.cbegin(), series_.cend(), [](const Series& s) { return s.style == Style::Bars; }));
    // The bar series share 80% of a slot, and 10% is left on each side (see the left edge below).
    const double barWidth = bars ? slot * 0.8 / bars : 0;

    // Category names, as many as fit.
    const int every = std::max(1, int(std::ceil(fm.horizontalAdvance(categories_.first()) * 1.2 / slot)));
    for (int c = 0; c < n; c += every)
        p.drawText(QRectF(plot.left() + c * slot - slot * every / 2.0 + slot / 2, plot.bottom() + 4, slot * every,
                          lineHeight),
                   Qt::AlignHCenter | Qt::AlignTop, categories_[c]);

    int bar = 0;
    for (int i = 0; i < series_.size(); ++i) {
        const Series& s = series_[i];
        const QColor colour = Palette[i % std::size(Palette)];
        if (s.style == Style::Bars) {
            // Values past the last category are ignored, and a short series leaves the later slots
            // empty.
            for (int c = 0; c < n && c < s.values.size(); ++c) {
                const double left = plot.left() + c * slot + slot * 0.1 + bar * barWidth;
                const double top = y(std::max(0.0, plotted(s.values[c])));
                // A bar runs from zero to its value, so a negative amount hangs below the axis.
                const double bottom = y(std::min(0.0, plotted(s.values[c])));
                // A one-pixel gap separates neighbouring bars, and a bar is never narrower than
                // one pixel.
                p.fillRect(QRectF(left, top, std::max(1.0, barWidth - 1), bottom - top), colour);
            }
            ++bar;
        } else {
            QPainterPath path;
            for (int c = 0; c < n && c < s.values.size(); ++c) {
                const QPointF at(plot.left() + (c + 0.5) * slot, y(plotted(s.values[c])));
                c == 0 ? path.moveTo(at) : path.lineTo(at);
            }
            p.setPen(QPen(colour, 2));
            p.drawPath(path);
            // Restores the text pen that the later series and labels expect.
            p.setPen(palette().color(QPalette::Text));
        }
    }
}

}  // namespace fv::ui
