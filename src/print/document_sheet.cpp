/*
 * Turns a SheetDeclaration and a document number into a Document. readDocumentSheet runs the
 * header statement, then stacks the title band, the header rows (plain or as a ruled grid), the
 * line table from the lines statement and the plain footer rows. Field widths come from each row's
 * spans over the 190 mm printable width; table columns use their declared widths. addLineTable
 * tracks the page height itself so it can repeat the column heading at each page break, and
 * numberPages adds page numbers once everything is placed.
 */
#include "print/document_sheet.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "data/defaults.h"
#include "data/money.h"

namespace fv::print {

namespace {

constexpr double PageWidth = 210, PageHeight = 297, Margin = 10;
constexpr double Width = PageWidth - 2 * Margin;
// This is 277 mm, the same room paginate computes for these documents, which have no page heading
// or footer. addLineTable's page breaks only agree with paginate while the two match.
constexpr double Room = PageHeight - 2 * Margin;
constexpr double TitleHeight = 12, FieldHeight = 7, RuledHeight = 8, CaptionCell = 15;
constexpr double ColumnHeadHeight = 7, LineHeight = 6, Padding = 1;

const Font Body = pixelFont(13);
const Font Bold = pixelFont(13, true);

// The shop name is read from the BDept row with ID 1.
QString shopName(Db& db) { return db.scalar("SELECT DName FROM BDept WHERE ID = ?", {1}).toString(); }

// The shop's own title for the kind; the schema's default when the shop has none.
QString titleOf(Db& db, const SheetDeclaration& sheet) {
    if (sheet.titleKind.isEmpty()) return sheet.title;
    const QVariant title = db.scalar("SELECT theName FROM SDJ WHERE theT = ? ORDER BY ID", {sheet.titleKind});
    // When the SDJ lookup gives no valid value, defaultDocumentTitle supplies the title for the
    // kind.
    return title.isValid() ? title.toString() : defaultDocumentTitle(sheet.titleKind);
}

QString fieldValue(const SheetField& field, const QSqlRecord& header, const PrintMoment& moment) {
    // A field with no column prints only its caption, as the signature boxes of the ruled grids
    // do.
    if (field.column.isEmpty()) return {};
    if (field.column == PrintedAt) return moment.printedAt.toString("yyyy-MM-dd HH:mm:ss");
    const QVariant value = header.value(field.column);
    return field.money ? Money::fromVariant(value).toStringGrouped() : value.toString();
}

int spanOf(const SheetRow& row) {
    int span = 0;
    for (const SheetField& field : row) span += field.span;
    // The floor of 1 keeps an empty row from dividing the width by zero.
    return std::max(span, 1);
}

Item rule(double x0, double y0, double x1, double y1) { return Line{.from = {x0, y0}, .to = {x1, y1}}; }

// "供货商：华东花卉" side by side, each field its share of the width.
Band plainRow(const SheetRow& row, const QSqlRecord& header, const PrintMoment& moment) {
    Band band{.height = FieldHeight, .items = {}};
    // For example, three fields of span 1 get 190 / 3 ≈ 63.3 mm each, and a field of span 2 in a
    // row of total span 4 gets 95 mm.
    const double unit = Width / spanOf(row);
    double x = 0;
    for (const SheetField& field : row) {
        band.items.push_back(Text{.box = {x, 0, unit * field.span, FieldHeight},
                                  .text = field.caption + fieldValue(field, header, moment),
                                  .font = Body});
        x += unit * field.span;
    }
    return band;
}

// A row of the ruled grid: caption cells beside their values, ruled around; the first row also
// ruled above.
Band ruledRow(const SheetRow& row, const QSqlRecord& header, const PrintMoment& moment, bool first) {
    Band band{.height = RuledHeight, .items = {}};
    // Each row draws only its own bottom rule; the row below reuses it as its top, so only the
    // first row draws a top rule.
    if (first) band.items.push_back(rule(0, 0, Width, 0));
    band.items.push_back(rule(0, RuledHeight, Width, RuledHeight));
    const double unit = Width / spanOf(row);
    double x = 0;
    for (const SheetField& field : row) {
        const double wide = unit * field.span;
        // Each field draws its left edge and the divider 15 mm in, after its caption cell. The
        // grid's right edge is drawn once, after the loop.
        band.items.push_back(rule(x, 0, x, RuledHeight));
        band.items.push_back(rule(x + CaptionCell, 0, x + CaptionCell, RuledHeight));
        band.items.push_back(
            Text{.box = {x, 0, CaptionCell, RuledHeight}, .text = field.caption, .font = Bold, .align = Qt::AlignCenter});
        // For example, a 47.5 mm field leaves its value a box of 47.5 − 15 − 2 = 30.5 mm, starting
        // 1 mm past the divider.
        band.items.push_back(Text{.box = {x + CaptionCell + Padding, 0, wide - CaptionCell - 2 * Padding, RuledHeight},
                                  .text = fieldValue(field, header, moment),
                                  .font = Body});
        x += wide;
    }
    band.items.push_back(rule(Width, 0, Width, RuledHeight));
    return band;
}

// One row of the line table; the column heading is such a row of captions, ruled above too.
Band tableRow(const std::vector<SheetColumn>& columns, const QStringList& cells, bool heading) {
    const double height = heading ? ColumnHeadHeight : LineHeight;
    Band band{.height = height, .items = {}};
    if (heading) band.items.push_back(rule(0, 0, Width, 0));
    band.items.push_back(rule(0, height, Width, height));
    double x = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const SheetColumn& column = columns[i];
        band.items.push_back(rule(x, 0, x, height));
        Qt::Alignment align = Qt::AlignVCenter;
        // Headings are centred; Text cells align left and Count and Money cells align right, so
        // that digits line up.
        align |= heading ? Qt::AlignHCenter : column.kind == SheetColumn::Kind::Text ? Qt::AlignLeft : Qt::AlignRight;
        band.items.push_back(Text{.box = {x + Padding, 0, column.width - 2 * Padding, height},
                                  .text = cells.value(int(i)),
                                  .font = heading ? Bold : Body,
                                  .align = align});
        x += column.width;
    }
    // x is now the sum of the column widths, so the closing rule sits at the table's right edge
    // even when the widths do not add up to 190.
    band.items.push_back(rule(x, 0, x, height));
    return band;
}

QString cell(const SheetColumn& column, const QVariant& value) {
    switch (column.kind) {
    case SheetColumn::Kind::Money: return Money::fromVariant(value).toStringGrouped();
    case SheetColumn::Kind::Count: return QString::number(value.toLongLong());
    case SheetColumn::Kind::Text: break;
    }
    return value.toString();
}

// The line table, its heading repeated at the top of every page it continues on. `used` is the
// height the page has taken so far, and is the height after the table.
void addLineTable(Document& doc, Db& db, const SheetDeclaration& sheet, const QString& number, double& used) {
    QStringList captions;
    for (const SheetColumn& column : sheet.columns) captions << column.caption;
    const Band heading = tableRow(sheet.columns, captions, true);
    // `place` follows paginate's rule: when a band does not fit on a page that already holds
    // something, `used` restarts at 0. This keeps `used` equal to the height already taken on the
    // current page.
    const auto place = [&](Band band) {
        if (used > 0 && used + band.height > Room) used = 0;  // where the pages break
        used += band.height;
        doc.bands.push_back(std::move(band));
    };
    place(heading);
    QSqlQuery lines = db.exec(sheet.linesSql, {number});
    while (lines.next()) {
        QStringList cells;
        // Cells are read by position, so the line statement's columns must come in the same order
        // as sheet.columns.
        for (int i = 0; i < int(sheet.columns.size()); ++i) cells << cell(sheet.columns[size_t(i)], lines.value(i));
        Band row = tableRow(sheet.columns, cells, false);
        // Before a row that would overflow, a copy of the heading marked startsPage opens the new
        // page, so every continuation page starts with the column titles.
        if (used + row.height > Room) {
            Band again = heading;
            again.startsPage = true;
            used = 0;
            place(std::move(again));
        }
        place(std::move(row));
    }
}

// "第 1 页 / 共 3 页" in the top margin of each page of a document of several pages.
void numberPages(Document& doc) {
    const auto pages = paginate(doc);
    // Single-page documents get no page number.
    if (pages.size() < 2) return;
    // The text box runs from 8 mm to 2 mm above its band, inside the 10 mm top margin. Adding
    // items does not change any band height, so the pages just computed stay as they are.
    for (size_t i = 0; i < pages.size(); ++i)
        doc.bands[size_t(pages[i].front())].items.push_back(
            Text{.box = {0, -Margin + 2, Width, Margin - 4},
                 .text = QString("第 %1 页 / 共 %2 页").arg(i + 1).arg(pages.size()),
                 .font = pixelFont(11),
                 .align = Qt::AlignRight | Qt::AlignVCenter});
}

}  // namespace

std::vector<SheetColumn> pricedLineColumns(const QString& itemWord) {
    using Kind = SheetColumn::Kind;
    // The widths add up to 10 + 25 + 45 + 10 + 20 + 20 + 20 + 40 = 190. Columns without a kind
    // print as Text.
    return {{"序号", 10, Kind::Count},          {itemWord + "编号", 25},   {itemWord + "名称", 45},
            {"单位", 10},                         {"数量", 20, Kind::Count}, {"单价", 20, Kind::Money},
            {"金额", 20, Kind::Money},            {"备注", 40}};
}

std::optional<Document> readDocumentSheet(Db& db, const SheetDeclaration& sheet, const QString& number,
                                          const PrintMoment& moment) {
    QSqlQuery q = db.exec(sheet.headerSql, {number});
    // When the header statement returns no row there is no document; only the first row is used.
    if (!q.next()) return std::nullopt;
    const QSqlRecord header = q.record();
    // finish() releases the header query before shopName, titleOf and the lines statement run
    // their own queries.
    q.finish();

    Document doc;
    doc.page = {PageWidth, PageHeight};
    doc.margins = {Margin, Margin, Margin, Margin};
    doc.bands.push_back(Band{.height = TitleHeight,
                             .items = {Text{.box = {0, 0, Width, TitleHeight},
                                            .text = shopName(db) + titleOf(db, sheet),
                                            .font = pixelFont(19, true),
                                            .align = Qt::AlignCenter}}});
    // `used` starts after the title, so that addLineTable knows how much of the first page is
    // already taken.
    double used = TitleHeight;
    for (size_t i = 0; i < sheet.header.size(); ++i) {
        doc.bands.push_back(sheet.ruled ? ruledRow(sheet.header[i], header, moment, i == 0)
                                        : plainRow(sheet.header[i], header, moment));
        used += doc.bands.back().height;
    }
    // Sheets without a line statement, such as the money vouchers, go straight from the header to
    // the footer.
    if (!sheet.linesSql.isEmpty()) addLineTable(doc, db, sheet, number, used);
    for (const SheetRow& row : sheet.footer) doc.bands.push_back(plainRow(row, header, moment));
    // Page numbering has to come last, because the page count is known only once every band is in
    // place.
    numberPages(doc);
    return doc;
}

}  // namespace fv::print
