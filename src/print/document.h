// A printed document as a layout in code: a page size and margins in millimetres, and a flow of
// bands (a heading, one band per data row, a footer) placed top to bottom inside the margins,
// continuing on a new page when the next band does not fit. A band holds text boxes, lines,
// images and barcodes at millimetre positions relative to its own top-left corner.
// A document may also have a heading and a footer repeated on every page (a list's column titles,
// "第 n 页 共 m 页"): their texts may hold the placeholders of the page's number and the count.
// The same document renders to any page device: a PDF file, a printer, a print preview.
#pragma once

#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <variant>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace fv::print {

struct Font {
    double points = 9;
    bool bold = false;
    QString family;  // empty: the application's default font (which falls back to a CJK font)
};

// A sized font from the pixel sizes of screen layouts (96 pixels to the inch).
Font pixelFont(double pixels, bool bold = false);

// How a text that is wider than its box is shown.
enum class Overflow {
    Shrink,  // one line; the font is made smaller until the text fits the box's width
    Clip,    // one line; what lies outside the box is cut off
    Wrap,    // broken into lines at word (or character) boundaries; cut off below the box
};

struct Text {
    QRectF box;
    QString text;
    Font font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    Overflow overflow = Overflow::Shrink;
};

struct Line {
    QPointF from, to;
    double width = 0.2;
};

// Fitted inside its box with its aspect ratio kept, centred.
struct Image {
    QRectF box;
    QImage image;
};

// Code 128, stretched to fill its box; bars only, no human-readable text.
struct Barcode {
    QRectF box;
    QString data;
};

using Item = std::variant<Text, Line, Image, Barcode>;

// Placeholders in a text of the page heading or footer, replaced when a page is painted: the
// page's number and the page count.
inline const QString PageNumber = QStringLiteral("{page}");
inline const QString PageCount = QStringLiteral("{pages}");

struct Band {
    double height = 0;
    std::vector<Item> items;
    bool startsPage = false;  // begins a new page unless it would be the first band of one anyway
};

struct Document {
    QSizeF page{210, 297};
    QMarginsF margins;
    std::vector<Band> bands;
    // Painted on every page: the heading above the bands, the footer at the bottom of the
    // printable area. The bands flow in the room between them.
    std::vector<Band> pageHeader;
    std::vector<Band> pageFooter;

    // Appends one band per row, made by the given function.
    template <class Rows, class MakeBand>
    void repeat(const Rows& rows, MakeBand&& makeBand) {
        for (const auto& row : rows) bands.push_back(makeBand(row));
    }

    // Appends the other document's bands, starting on a new page: several documents of the same
    // paper in one preview. The other document's page size, margins, heading and footer are not
    // looked at.
    void append(const Document& other);
};

// The bands of each page, as indexes into Document::bands. A band taller than the printable
// area gets a page of its own and is cut off at the page's bottom. No bands: no pages.
std::vector<std::vector<int>> paginate(const Document& doc);

// Paints one page of the document with a painter that is active on a device whose origin is the
// paper's top-left corner: the page `number` (from 1) of `count`, for the placeholders.
void renderPage(const Document& doc, const std::vector<int>& bandsOfPage, QPainter& painter, int number = 1,
                int count = 1);

// Sets the device's page size to the document's (no device margins), then paints every page.
// Returns false when the painter could not start on the device. A document without pages
// paints nothing.
bool render(const Document& doc, QPagedPaintDevice& device);

// Writes the document to a PDF file. Returns false when the file could not be written.
bool writePdf(const Document& doc, const QString& path);

}  // namespace fv::print
