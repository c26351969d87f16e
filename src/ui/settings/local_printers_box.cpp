/*
 * Edits a print::PrinterSettings through widgets. showSettings puts settings into the widgets,
 * chosen() reads them back, and missing() checks the chosen receipt target. The printer boxes keep
 * the printer name as item data, with an empty name for the system default, so reading goes by
 * data rather than caption. enableForTarget enables only the fields the chosen receipt target
 * uses.
 */
#include "ui/settings/local_printers_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>

namespace fv {

namespace {

using print::ReceiptTarget;

// This is only the caption; the value stored for it is an empty name.
const QString DefaultPrinter = QStringLiteral("系统默认打印机");

// The combo lists the targets in this order. Each item's data is the enum's int, so findData and
// currentData convert between a target and its row.
const std::pair<ReceiptTarget, const char16_t*> Targets[] = {
    {ReceiptTarget::Printer, u"普通打印机（按行绘制）"},
    {ReceiptTarget::DeviceFile, u"小票打印机：设备文件"},
    {ReceiptTarget::RawQueue, u"小票打印机：打印队列（lp -o raw）"},
    {ReceiptTarget::PdfFolder, u"PDF 文件夹（每张小票一个文件）"},
};

// The installed printers after "系统默认打印机" (an empty name).
QComboBox* printerChoice(QWidget* parent, const char* objectName) {
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    // Choosing the default row makes chosen() return an empty printer name.
    box->addItem(DefaultPrinter, QString());
    for (const QString& name : QPrinterInfo::availablePrinterNames()) box->addItem(name, name);
    return box;
}

// Chooses the printer by name, adding it when it is not installed now (it may be again later).
void choosePrinter(QComboBox* box, const QString& name) {
    // Matches by data, not caption, so an empty name finds the default row. For example, a saved
    // printer that is not installed now is appended and chosen, so saving again keeps its name.
    int index = box->findData(name);
    if (index < 0) {
        box->addItem(name, name);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

QLineEdit* lineEdit(QWidget* parent, const char* objectName) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    return edit;
}

}  // namespace

LocalPrintersBox::LocalPrintersBox(QWidget* parent) : QGroupBox("本机打印机（只对这台电脑有效）", parent) {
    setObjectName("LocalPrinters");
    documentPrinter_ = printerChoice(this, "cmbDocumentPrinter");
    target_ = new QComboBox(this);
    target_->setObjectName("cmbReceiptTarget");
    // Converts the UTF-16 literal into the QString caption.
    for (const auto& [target, caption] : Targets) target_->addItem(QString::fromUtf16(caption), int(target));
    receiptPrinter_ = printerChoice(this, "cmbReceiptPrinter");
    device_ = lineEdit(this, "edtReceiptDevice");
    queue_ = lineEdit(this, "edtReceiptQueue");
    queue_->setPlaceholderText("空白：lp 的默认打印队列");
    cut_ = new QCheckBox("打印后切纸", this);
    cut_->setObjectName("chkReceiptCut");
    folder_ = lineEdit(this, "edtReceiptFolder");
    browse_ = new QPushButton("浏览…", this);
    browse_->setObjectName("btnReceiptFolder");
    connect(browse_, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, "PDF 文件夹", folder_->text());
        if (!folder.isEmpty()) folder_->setText(folder);
    });
    // showSettings also calls enableForTarget directly. Setting the same index again emits no
    // signal, so this connection alone would not always run it.
    connect(target_, &QComboBox::currentIndexChanged, this, [this] { enableForTarget(); });

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse_);
    auto* form = new QFormLayout(this);
    form->addRow("文档打印机（A4）：", documentPrinter_);
    form->addRow("小票输出到：", target_);
    form->addRow("打印机：", receiptPrinter_);
    form->addRow("设备文件：", device_);
    form->addRow("打印队列：", queue_);
    form->addRow(QString(), cut_);
    form->addRow("PDF 文件夹：", folderRow);
    // Starting from default settings gives every widget a value before the caller shows the stored
    // ones.
    showSettings(print::PrinterSettings());
}

void LocalPrintersBox::showSettings(const print::PrinterSettings& s) {
    choosePrinter(documentPrinter_, s.documentPrinter);
    target_->setCurrentIndex(target_->findData(int(s.receiptTarget)));
    choosePrinter(receiptPrinter_, s.receiptPrinter);
    device_->setText(s.receiptDevice);
    queue_->setText(s.receiptQueue);
    cut_->setChecked(s.receiptCut);
    folder_->setText(s.receiptFolder);
    enableForTarget();
}

print::PrinterSettings LocalPrintersBox::chosen() const {
    print::PrinterSettings s;
    s.documentPrinter = documentPrinter_->currentData().toString();
    s.receiptTarget = ReceiptTarget(target_->currentData().toInt());
    s.receiptPrinter = receiptPrinter_->currentData().toString();
    // Text is trimmed, so a field of blanks counts as empty and missing() reports it.
    s.receiptDevice = device_->text().trimmed();
    s.receiptQueue = queue_->text().trimmed();
    s.receiptCut = cut_->isChecked();
    s.receiptFolder = folder_->text().trimmed();
    return s;
}

// Only a device file and a PDF folder are required. An empty queue means lp's default queue, and
// an empty printer means the system default.
QString LocalPrintersBox::missing() const {
    const print::PrinterSettings s = chosen();
    if (s.receiptTarget == ReceiptTarget::DeviceFile && s.receiptDevice.isEmpty()) {
        device_->setFocus();
        return "请填写 小票打印机的设备文件！";
    }
    if (s.receiptTarget == ReceiptTarget::PdfFolder && s.receiptFolder.isEmpty()) {
        folder_->setFocus();
        return "请选择 保存小票的 PDF 文件夹！";
    }
    return {};
}

void LocalPrintersBox::enableForTarget() {
    const auto target = ReceiptTarget(target_->currentData().toInt());
    receiptPrinter_->setEnabled(target == ReceiptTarget::Printer);
    device_->setEnabled(target == ReceiptTarget::DeviceFile);
    queue_->setEnabled(target == ReceiptTarget::RawQueue);
    // 打印后切纸 applies only to a receipt printer, reached through its device file or a raw queue.
    cut_->setEnabled(target == ReceiptTarget::DeviceFile || target == ReceiptTarget::RawQueue);
    folder_->setEnabled(target == ReceiptTarget::PdfFolder);
    // The browse button follows the folder field, so a folder can only be picked for the PDF
    // target.
    browse_->setEnabled(target == ReceiptTarget::PdfFolder);
}

}  // namespace fv
