// The printers of this computer on the 打印设置 screen: the document printer (A4) and where
// receipts go (any printer, a receipt printer's device file or raw print queue, a PDF folder).
// Kept in the home folder's settings file, not in the database: each counter has its own.
#pragma once

#include <QGroupBox>

#include "print/printer_settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace fv {

class LocalPrintersBox : public QGroupBox {
    Q_OBJECT
public:
    explicit LocalPrintersBox(QWidget* parent);

    void showSettings(const print::PrinterSettings& settings);
    print::PrinterSettings chosen() const;
    // What the chosen receipt destination lacks, with the field focused; "" when complete.
    QString missing() const;

private:
    void enableForTarget();

    QComboBox* documentPrinter_;
    QComboBox* target_;
    QComboBox* receiptPrinter_;
    QLineEdit* device_;
    QLineEdit* queue_;
    QCheckBox* cut_;
    QLineEdit* folder_;
    QPushButton* browse_;
};

}  // namespace fv
