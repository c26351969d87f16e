#include "ui/kit/printer.h"

#include <QPrintDialog>
#include <QPrinter>

namespace fv::ui {

QPrinter& sharedPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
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
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace fv::ui
