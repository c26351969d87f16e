/*
 * Sends print documents to a preview dialog, to the shared printer or to a PDF file, with a global
 * hook that tests use to capture previews. printPreview builds the dialog, whose repaints render a
 * captured copy of the document, and adds a PDF button. showPrintPreview either hands the document
 * to the live PreviewRecorder or shows the dialog maximised and modal. savePdf asks for a path and
 * writes the file, and reports a failed write.
 */
#include "ui/kit/print_preview.h"

#include <QAction>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

#include "ui/kit/message.h"
#include "ui/kit/printer.h"

namespace fv::ui {

namespace {

PreviewRecorder* g_previews = nullptr;

}  // namespace

PreviewRecorder::PreviewRecorder() { g_previews = this; }
// The hook is cleared only when this recorder is still the registered one, so the most recently
// constructed recorder receives the documents.
PreviewRecorder::~PreviewRecorder() {
    if (g_previews == this) g_previews = nullptr;
}

std::unique_ptr<QPrintPreviewDialog> printPreview(QWidget* parent, const print::Document& doc) {
    auto dialog = std::make_unique<QPrintPreviewDialog>(&sharedPrinter(), parent);
    dialog->setWindowTitle(QStringLiteral("打印预览"));
    // The dialog repaints whenever the user changes its view or prints: it keeps its own copy.
    QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
                     [doc](QPrinter* printer) { print::render(doc, *printer); });
    // Beside the dialog's print button: the same pages as a PDF file, to send to a customer.
    if (auto* bar = dialog->findChild<QToolBar*>()) {
        QAction* pdf = bar->addAction(QStringLiteral("PDF"));
        pdf->setObjectName(QStringLiteral("actSavePdf"));
        pdf->setToolTip(QStringLiteral("保存为PDF文件"));
        QObject::connect(pdf, &QAction::triggered, dialog.get(),
                         [doc, d = dialog.get()] { savePdf(d, doc, QStringLiteral("打印.pdf")); });
    }
    return dialog;
}

void showPrintPreview(QWidget* parent, const print::Document& doc) {
    if (g_previews) {
        g_previews->shown.push_back(doc);
        return;
    }
    // The dialog is owned here and destroyed when exec returns and the function ends.
    const auto dialog = printPreview(parent, doc);
    dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
    dialog->exec();
}

bool printDocument(const print::Document& doc) { return print::render(doc, sharedPrinter()); }

bool savePdf(QWidget* parent, const print::Document& doc, const QString& suggestedName) {
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("保存"), suggestedName,
                                                QStringLiteral("PDF文件(*.pdf)"));
    if (path.isEmpty()) return false;
    // The extension is added only when it is missing in any letter case: "bill" becomes
    // "bill.pdf", while "bill.PDF" stays as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    if (print::writePdf(doc, path)) return true;
    message(parent, QStringLiteral("无法写入文件：") + path, {}, Icon::Warning);
    return false;
}

}  // namespace fv::ui
