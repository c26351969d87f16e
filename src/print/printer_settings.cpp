/*
 * Converts PrinterSettings to and from the key/value pairs of the home folder's local settings
 * file, storing the receipt target as one of four fixed words.
 */
#include "print/printer_settings.h"

#include "data/home.h"

namespace fv::print {

namespace {

// The targets as the settings file names them.
const std::pair<ReceiptTarget, const char*> TargetNames[] = {{ReceiptTarget::Printer, "printer"},
                                                             {ReceiptTarget::DeviceFile, "device"},
                                                             {ReceiptTarget::RawQueue, "queue"},
                                                             {ReceiptTarget::PdfFolder, "pdf"}};

}  // namespace

// Missing keys keep the struct's defaults: an unknown or missing "receipt" word keeps
// ReceiptTarget::Printer, a missing device keeps /dev/usb/lp0, and receiptcut counts as true for
// any value except "no".
PrinterSettings readPrinterSettings(const QString& home) {
    const QHash<QString, QString> values = readLocalSettings(home);
    PrinterSettings s;
    s.documentPrinter = values.value("documentprinter");
    for (const auto& [target, name] : TargetNames)
        if (values.value("receipt") == QLatin1String(name)) s.receiptTarget = target;
    s.receiptPrinter = values.value("receiptprinter");
    s.receiptDevice = values.value("receiptdevice", s.receiptDevice);
    s.receiptQueue = values.value("receiptqueue");
    s.receiptCut = values.value("receiptcut", "yes") != "no";
    s.receiptFolder = values.value("receiptfolder");
    return s;
}

bool writePrinterSettings(const QString& home, const PrinterSettings& s) {
    QString target;
    // All four ReceiptTarget values have an entry in TargetNames, so target is never left empty. A
    // new ReceiptTarget without an entry would be saved as an empty word and read back as Printer.
    for (const auto& [t, name] : TargetNames)
        if (t == s.receiptTarget) target = QLatin1String(name);
    return writeLocalSettings(home, {{"documentprinter", s.documentPrinter},
                                     {"receipt", target},
                                     {"receiptprinter", s.receiptPrinter},
                                     {"receiptdevice", s.receiptDevice},
                                     {"receiptqueue", s.receiptQueue},
                                     {"receiptcut", s.receiptCut ? "yes" : "no"},
                                     {"receiptfolder", s.receiptFolder}});
}

}  // namespace fv::print
