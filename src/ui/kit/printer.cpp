/*
 * Keeps one high-resolution printer for the whole program and lets the user choose it with the
 * system print dialog. sharedPrinter creates the printer on first use and applies the saved
 * document printer once. showPrinterSetup edits that same object and writes the chosen printer's
 * name back to the settings file.
 */
#include "ui/kit/printer.h"

#include <QPrintDialog>
#include <QPrinter>

#include "print/printer_settings.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv::ui {

QPrinter& sharedPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    // This runs once, on the first call. An empty saved name leaves the system's default printer
    // in place.
    static const bool chosen = [] {
        const QString name = print::readPrinterSettings(Session().AppDir).documentPrinter;
        if (!name.isEmpty()) printer.setPrinterName(name);
        return true;
    }();
    Q_UNUSED(chosen);
    return printer;
}

bool showPrinterSetup(QWidget* parent) {
    QPrintDialog dialog(&sharedPrinter(), parent);
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    // Only the printer and its properties are chosen here; what to print is chosen by each print.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The chosen printer stays this computer's document printer.
    print::PrinterSettings settings = print::readPrinterSettings(Session().AppDir);
    settings.documentPrinter = sharedPrinter().printerName();
    runGuarded(parent, [&] {
        if (!print::writePrinterSettings(Session().AppDir, settings))
            message(parent, "设置文件已损坏，选择的打印机没有保存。", {}, Icon::Warning);
    });
    return true;
}

}  // namespace fv::ui
