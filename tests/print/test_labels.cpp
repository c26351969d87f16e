// The label document checked by independent readers: the page size and the texts by poppler's
// pdfinfo and pdftotext, the barcode by zbarimg on a rasterised page.
#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "pdf_reading.h"
#include "print/labels.h"
#include "ui/kit/print_preview.h"

using namespace fv;
using namespace fv::print;
using fv::test::pageText;
using fv::test::run;

namespace {

// Rasterises only page n (-f and -l both n) at 600 dpi. -singlefile drops pdftoppm's page suffix,
// so the image is exactly png + ".png". zbarimg --raw prints just the decoded data, and trimmed()
// drops its trailing newline.
QString decodedBarcode(const QString& pdf, int page, const QString& scratch) {
    const QString n = QString::number(page);
    const QString png = scratch + "/page" + n;
    run("pdftoppm", {"-f", n, "-l", n, "-r", "600", "-png", "-singlefile", pdf, png});
    return run("zbarimg", {"--quiet", "--raw", png + ".png"}).trimmed();
}

// Each price is built a different way (parsed text, whole yuan, a raw zero) so all three paths
// reach the label. The rows are in the same order as Prices.
const std::vector<LabelRow> Rows = {
    {"1240400001", "红玫瑰", Money::parse(u"12.5").value()},
    {"2240400017", "生日花束", Money::yuan(168)},
    {"A-17", "满天星", Money::fromRaw(0)},  // a code typed over by hand: letters and a dash
};
// Indexed in parallel with Rows. The parsed 12.5 must print with two decimals as 12.50, and the
// raw zero as 0.00.
const QStringList Prices = {"单价：12.50", "单价：168.00", "单价：0.00"};

}  // namespace

TEST(Labels, OneLabelPerRowWithReadableTextsAndBarcode) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("labels.pdf");
    ASSERT_TRUE(writePdf(labelDocument("花语花店", Rows), pdf));

    const QString info = run("pdfinfo", {pdf});
    // One page per row, so pdfinfo must report exactly 3. The \n stops a count such as 30 from
    // matching.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n"))) << info.toStdString();
    // 40 × 30 mm, within the whole point that PDF page sizes are rounded to.
    const auto size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // Points to millimetres is pt × 25.4 / 72. For example, 113 pt gives 39.86 mm and 85 pt gives
    // 29.99 mm, both within 0.2 of the label size.
    EXPECT_NEAR(size.captured(1).toDouble() * 25.4 / 72, 40, 0.2);
    EXPECT_NEAR(size.captured(2).toDouble() * 25.4 / 72, 30, 0.2);

    for (int i = 0; i < int(Rows.size()); ++i) {
        SCOPED_TRACE(Rows[i].code.toStdString());
        // PDF pages count from 1. Spaces are removed because pdftotext may set blanks between
        // characters.
        const QString text = pageText(pdf, i + 1).remove(' ');
        EXPECT_TRUE(text.contains("花语花店")) << text.toStdString();
        EXPECT_TRUE(text.contains("品名：" + Rows[i].name)) << text.toStdString();
        EXPECT_TRUE(text.contains(Prices[i])) << text.toStdString();
        // The code must decode back exactly, including the hand-typed one with letters and a dash.
        EXPECT_EQ(decodedBarcode(pdf, i + 1, dir.path()), Rows[i].code);
    }
}

TEST(Labels, LongNameShrinksIntoTheLabel) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("long.pdf");
    const QString name = "进口厄瓜多尔红玫瑰特级长枝二十支装";
    ASSERT_TRUE(writePdf(labelDocument("花语花店", {{"1240400002", name, Money::yuan(9)}}), pdf));
    // Cropped to the label's width, the whole name is still there.
    const QString text = run("pdftotext", {"-x", "0", "-y", "0", "-W", "113", "-H", "85", pdf, "-"}).remove(' ');
    EXPECT_TRUE(text.contains("品名：" + name)) << text.toStdString();
    EXPECT_EQ(decodedBarcode(pdf, 1, dir.path()), "1240400002");
}

TEST(Labels, NoRowsGiveAnEmptyPreview) {
    QTemporaryDir dir;
    const Document empty = labelDocument("花语花店", {});
    // Zero rows give zero pages, yet writePdf still succeeds and its first page reads as blank.
    EXPECT_TRUE(paginate(empty).empty());
    ASSERT_TRUE(writePdf(empty, dir.filePath("empty.pdf")));
    EXPECT_TRUE(pageText(dir.filePath("empty.pdf"), 1).trimmed().isEmpty());

    // Each pair is the rows and the page count the preview must show: 0 for none, 3 for the three
    // fixture rows.
    for (const auto& [rows, pages] : {std::pair{std::vector<LabelRow>{}, 0}, std::pair{Rows, 3}}) {
        const auto dialog = ui::printPreview(nullptr, labelDocument("花语花店", rows));
        // The preview widget generates its pages when shown, so show() must come before
        // pageCount().
        dialog->show();
        const auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->pageCount(), pages);
        // Both the empty and the full preview carry the action named actSavePdf.
        EXPECT_NE(dialog->findChild<QAction*>("actSavePdf"), nullptr);
    }
}

// Each case lists band heights and the band indices expected on each page.
TEST(Document, BandsFlowOntoNewPages) {
    struct Case {
        const char* what;
        std::vector<double> heights;
        std::vector<std::vector<int>> pages;
    };
    // Page 100 mm high with 10 mm margins above and below: 80 mm for bands.
    const Case cases[] = {
        {"no bands, no pages", {}, {}},
        {"bands that fill the page exactly stay on it", {40, 40, 10}, {{0, 1}, {2}}},
        {"a band that does not fit starts the next page", {30, 30, 30, 30, 30}, {{0, 1}, {2, 3}, {4}}},
        {"a band taller than the page gets a page of its own", {10, 120, 10}, {{0}, {1}, {2}}},
    };
    for (const Case& c : cases) {
        Document doc;
        doc.page = {100, 100};
        // Only the two 10 mm values reduce the height here: 100 − 10 − 10 = 80.
        doc.margins = {5, 10, 5, 10};
        for (double h : c.heights) doc.bands.push_back(Band{.height = h, .items = {}});
        EXPECT_EQ(paginate(doc), c.pages) << c.what;
    }
}

TEST(Document, AppendedDocumentsStartOnNewPages) {
    Document doc, small, empty;
    doc.page = small.page = {100, 100};
    doc.bands = {Band{.height = 10, .items = {}}};
    small.bands = {Band{.height = 10, .items = {}}, Band{.height = 10, .items = {}}};
    doc.append(small);
    doc.append(empty);
    doc.append(small);
    // Band indices run on across appends: 0 from doc, 1 and 2 from the first small, none from
    // empty, 3 and 4 from the second small. Each non-empty append opens a page, and the empty one
    // adds none.
    EXPECT_EQ(paginate(doc), (std::vector<std::vector<int>>{{0}, {1, 2}, {3, 4}}));
    Document first;
    first.append(small);  // nothing before it: no blank first page
    EXPECT_EQ(paginate(first), (std::vector<std::vector<int>>{{0, 1}}));
}

TEST(Document, AHeadingAndAFooterTakeTheirRoomOnEveryPage) {
    Document doc;
    doc.page = {100, 100};
    doc.margins = {5, 10, 5, 10};  // 80 mm, less 15 for the heading and 5 for the footer
    doc.pageHeader = {Band{.height = 10, .items = {}}, Band{.height = 5, .items = {}}};
    doc.pageFooter = {Band{.height = 5, .items = {}}};
    for (int i = 0; i < 7; ++i) doc.bands.push_back(Band{.height = 20, .items = {}});
    // That leaves 80 − 15 − 5 = 60 mm, so three 20 mm bands fit per page. Seven bands then split
    // 3, 3, 1.
    EXPECT_EQ(paginate(doc), (std::vector<std::vector<int>>{{0, 1, 2}, {3, 4, 5}, {6}}));
}
