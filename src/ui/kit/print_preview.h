// Where a printed document goes: the print preview, the printer chosen in 打印设置, or a PDF file.
// Every label, sheet and receipt screen calls these with a document of the print library.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "print/document.h"

class QPrintPreviewDialog;
class QWidget;

namespace fv::ui {

// The preview of the document on the shared printer, not yet shown; its print button prints
// there, its PDF button writes the pages to a file. A document without pages shows an empty
// preview.
std::unique_ptr<QPrintPreviewDialog> printPreview(QWidget* parent, const print::Document& doc);
// Shows that preview maximised and waits until it is closed.
void showPrintPreview(QWidget* parent, const print::Document& doc);
// For tests: while one lives, showPrintPreview records each document instead of showing it.
struct PreviewRecorder {
    std::vector<print::Document> shown;  // in the order shown
    PreviewRecorder();
    ~PreviewRecorder();
    PreviewRecorder(const PreviewRecorder&) = delete;
    PreviewRecorder& operator=(const PreviewRecorder&) = delete;
};

// Prints the document on the shared printer without a preview. Returns false when the printer
// could not be started.
bool printDocument(const print::Document& doc);
// Asks for a file name (starting from `suggestedName`) and writes the document there as PDF.
// Returns false when cancelled or when the file could not be written (after saying so).
bool savePdf(QWidget* parent, const print::Document& doc, const QString& suggestedName);

}  // namespace fv::ui
