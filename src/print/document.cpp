/*
 * Lays a Document's bands out on pages and paints them with QPainter on any paged device. paginate
 * splits the bands into pages by height. renderPage paints the repeated heading at the top margin,
 * that page's bands under it and the footer at the bottom of the printable area, converting
 * millimetres through Mm. render drives both across all pages, and writePdf wraps render for a
 * file. Each item type has its own draw overload, picked by std::visit, and only the heading and
 * footer receive page numbering.
 */
#include "print/document.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <optional>

#include "print/barcode.h"

namespace fv::print {

namespace {

constexpr double MmPerInch = 25.4;
// This is the floor of the Shrink overflow, so a very long text never falls below 4 pt.
constexpr double SmallestShrunkPoints = 4;

// Millimetres on the page to the painter's device coordinates.
class Mm {
public:
    // Each factor is device units per millimetre. For example, a 1200 dpi device gives 1200 / 25.4
    // ≈ 47.24.
    explicit Mm(const QPaintDevice& device)
        : x_(device.logicalDpiX() / MmPerInch), y_(device.logicalDpiY() / MmPerInch) {}
    QPointF operator()(QPointF p) const { return {p.x() * x_, p.y() * y_}; }
    QRectF operator()(const QRectF& r) const { return {(*this)(r.topLeft()), QSizeF(r.width() * x_, r.height() * y_)}; }
    // A pen width has no single axis, so it uses the average of the two scales.
    double length(double mm) const { return mm * (x_ + y_) / 2; }

private:
    double x_, y_;
};

QFont qfont(const Font& f, const QPaintDevice& device) {
    QFont font = f.family.isEmpty() ? QFont() : QFont(f.family);
    font.setPointSizeF(f.points);
    font.setBold(f.bold);
    // Point sizes resolve against the device's resolution, not the screen's.
    return QFont(font, &device);
}

// The page's number and count, for the placeholders of the heading's and footer's texts; none for
// the bands, whose texts print as they are.
struct PageOf {
    int number = 1, count = 1;
};
using Numbering = std::optional<PageOf>;

QString withPage(const QString& text, const Numbering& page) {
    // Texts of bands (no numbering) and texts without a brace are returned as they are, with no
    // replacement work.
    if (!page || !text.contains('{')) return text;
    QString out = text;
    return out.replace(PageNumber, QString::number(page->number)).replace(PageCount, QString::number(page->count));
}

void draw(QPainter& p, const Mm& mm, QPointF origin, const Text& given, const Numbering& page) {
    // The text is copied so that the substitution changes only what is painted, never the
    // document.
    Text t = given;
    t.text = withPage(given.text, page);
    const QRectF box = mm(t.box.translated(origin));
    QFont font = qfont(t.font, *p.device());
    int flags = int(t.align);
    if (t.overflow == Overflow::Wrap) {
        // Wrapping uses Qt::TextWrapAnywhere, which may break a line between any two characters.
        flags |= Qt::TextWrapAnywhere;
    } else {
        flags |= Qt::TextSingleLine;
        if (t.overflow == Overflow::Shrink) {
            // For example, a 10 pt text measuring 120 device units in a 100-unit box becomes 10 ×
            // 100 / 120 × 0.98 ≈ 8.17 pt, unless that falls under 4 pt.
            const double wide = QFontMetricsF(font, p.device()).horizontalAdvance(t.text);
            if (wide > box.width() && wide > 0)
                font.setPointSizeF(std::max(SmallestShrunkPoints, font.pointSizeF() * box.width() / wide * 0.98));
        }
    }
    // save() and restore() keep this item's font and clip from reaching the next item.
    // IntersectClip keeps any clip that was already set.
    p.save();
    p.setFont(font);
    p.setClipRect(box, Qt::IntersectClip);
    p.drawText(box, flags, t.text);
    p.restore();
}

void draw(QPainter& p, const Mm& mm, QPointF origin, const Line& l, const Numbering&) {
    p.save();
    p.setPen(QPen(Qt::black, mm.length(l.width)));
    p.drawLine(mm(l.from + origin), mm(l.to + origin));
    p.restore();
}

void draw(QPainter& p, const Mm& mm, QPointF origin, const Image& i, const Numbering&) {
    // A null image draws nothing and leaves its box empty.
    if (i.image.isNull()) return;
    const QRectF box = mm(i.box.translated(origin));
    QSizeF size = i.image.size();
    // For example, a 100 × 50 image in a 12 × 12 mm box scales to 12 × 6 mm and is centred
    // vertically.
    size.scale(box.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(box.center());
    p.drawImage(target, i.image);
}

void draw(QPainter& p, const Mm& mm, QPointF origin, const Barcode& b, const Numbering&) {
    drawCode128(p, mm(b.box.translated(origin)), b.data);
}

}  // namespace

Font pixelFont(double pixels, bool bold) {
    Font font;
    // Points are 72 to the inch and the pixels 96 to the inch, so 16 px gives 12 pt.
    font.points = pixels * 72.0 / 96.0;
    font.bold = bold;
    return font;
}

void Document::append(const Document& other) {
    const size_t first = bands.size();
    bands.insert(bands.end(), other.bands.begin(), other.bands.end());
    // Only the first appended band is marked. Appending an empty document changes nothing, and
    // paginate ignores the flag on a page's first band, so appending to an empty document adds no
    // blank page.
    if (first < bands.size()) bands[first].startsPage = true;
}

namespace {

double heightOf(const std::vector<Band>& bands) {
    double height = 0;
    for (const Band& b : bands) height += b.height;
    return height;
}

// Paints the bands one under the other from `origin`.
void paintBands(const std::vector<Band>& bands, const std::vector<int>& which, QPainter& painter, QPointF origin,
                const Numbering& page) {
    const Mm mm(*painter.device());
    for (int i : which) {
        for (const Item& item : bands[i].items)
            std::visit([&](const auto& it) { draw(painter, mm, origin, it, page); }, item);
        // Items are placed relative to their band's top, but only the band's height moves the
        // origin, so items drawn past it overlap the next band.
        origin.ry() += bands[i].height;
    }
}

std::vector<int> allOf(const std::vector<Band>& bands) {
    std::vector<int> all(bands.size());
    for (int i = 0; i < int(all.size()); ++i) all[i] = i;
    return all;
}

}  // namespace

std::vector<std::vector<int>> paginate(const Document& doc) {
    // For example, an A4 page with 10 mm margins, a 23 mm heading and a 6 mm footer leaves 297 −
    // 20 − 23 − 6 = 248 mm.
    const double room = doc.page.height() - doc.margins.top() - doc.margins.bottom() - heightOf(doc.pageHeader) -
                        heightOf(doc.pageFooter);
    std::vector<std::vector<int>> pages;
    double used = 0;
    for (int i = 0; i < int(doc.bands.size()); ++i) {
        const double height = doc.bands[i].height;
        // A new page starts only when the current page already holds something. This way a band
        // taller than `room` still lands alone on a page, and a startsPage band that opens a page
        // does not leave an empty page before it.
        if (pages.empty() || (used > 0 && (used + height > room || doc.bands[i].startsPage))) {
            pages.emplace_back();
            used = 0;
        }
        pages.back().push_back(i);
        used += height;
    }
    return pages;
}

void renderPage(const Document& doc, const std::vector<int>& bandsOfPage, QPainter& painter, int number, int count) {
    const PageOf page{number, count};
    const QPointF top(doc.margins.left(), doc.margins.top());
    paintBands(doc.pageHeader, allOf(doc.pageHeader), painter, top, page);
    // Bands get no numbering, so placeholders in their texts print literally.
    paintBands(doc.bands, bandsOfPage, painter, top + QPointF(0, heightOf(doc.pageHeader)), std::nullopt);
    // The footer is anchored to the bottom margin, not placed just after the last band of the
    // page.
    const double footerTop = doc.page.height() - doc.margins.bottom() - heightOf(doc.pageFooter);
    paintBands(doc.pageFooter, allOf(doc.pageFooter), painter, QPointF(doc.margins.left(), footerTop), page);
}

bool render(const Document& doc, QPagedPaintDevice& device) {
    // Zero device margins put the device origin at the paper's corner, which renderPage's use of
    // the document margins depends on.
    device.setPageLayout(QPageLayout(QPageSize(doc.page, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
    const auto pages = paginate(doc);
    // A document without pages returns before begin(), so nothing is painted and no page is
    // produced.
    if (pages.empty()) return true;
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (size_t i = 0; i < pages.size(); ++i) {
        // The device starts with its first page open, so newPage() is called only between pages.
        if (i > 0) device.newPage();
        renderPage(doc, pages[i], painter, int(i) + 1, int(pages.size()));
    }
    return painter.end();
}

bool writePdf(const Document& doc, const QString& path) {
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Florvane"));
    if (!render(doc, writer)) return false;
    // A document without pages still gives a readable file: one blank page.
    if (paginate(doc).empty()) {
        QPainter blank;
        if (!blank.begin(&writer)) return false;
        blank.end();
    }
    return true;
}

}  // namespace fv::print
