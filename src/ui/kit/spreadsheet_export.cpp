#include "ui/kit/spreadsheet_export.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <memory>

#include "session/session.h"
#include "export/workbook_writer.h"
#include "ui/kit/message.h"

namespace fv::ui {

namespace {

// The desktop's opener starts a helper whether or not any application takes the file's type, so
// first ask the desktop's own register whether one does.
bool openWithDesktop(const QString& path) {
    QProcess query;
    query.start("xdg-mime", {"query", "default", QMimeDatabase().mimeTypeForFile(path).name()});
    if (!query.waitForFinished(5000) || query.exitCode() != 0 || query.readAllStandardOutput().trimmed().isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

SpreadsheetOpener& opener() {
    static SpreadsheetOpener current = openWithDesktop;
    return current;
}

// The screen's title as a file name: characters no file system takes become "_".
QString fileStem(const QString& title) {
    QString stem;
    for (const QChar c : title) stem += (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c)) ? u'_' : c;
    stem = stem.trimmed();
    return stem.isEmpty() ? QStringLiteral("导出") : stem;
}

// A new file in the folder: title + time, with a counter when two exports share a second.
QString newExportPath(const QString& folder, const QString& title) {
    const QString base = QDir(folder).filePath(fileStem(title) + "_" +
                                               QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss"));
    QString path = base + ".xlsx";
    for (int n = 2; QFile::exists(path); ++n) path = QString("%1_%2.xlsx").arg(base).arg(n);
    return path;
}

// A wait cursor while rows are written; once the export turns out long, the progress dialog
// with its cancel button instead (and the normal cursor, to reach the button).
class ExportProgress {
public:
    explicit ExportProgress(QWidget* parent) : parent_(parent) { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~ExportProgress() {
        if (!dialog_) QApplication::restoreOverrideCursor();
    }
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

    bool update(qint64 done, std::optional<qint64> total) {
        const bool longExport = done > kExportProgressThreshold || (total && *total > kExportProgressThreshold);
        if (!dialog_ && longExport) open(total);
        if (!dialog_) return true;
        dialog_->setLabelText(QString("正在导出，已完成 %1 行…").arg(done));
        if (dialog_->maximum() > 0) dialog_->setValue(int(std::min<qint64>(done, dialog_->maximum())));
        QApplication::processEvents();
        return !dialog_->wasCanceled();
    }

private:
    void open(std::optional<qint64> total) {
        QApplication::restoreOverrideCursor();
        dialog_ = std::make_unique<QProgressDialog>(parent_);
        dialog_->setWindowTitle("Excel");
        dialog_->setCancelButtonText("取消");
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumDuration(0);
        // Without a known total the bar just shows that work goes on.
        dialog_->setRange(0, total ? int(std::min<qint64>(*total, INT_MAX)) : 0);
        dialog_->show();
    }

    QWidget* parent_;
    std::unique_ptr<QProgressDialog> dialog_;
};

// The Export folder, made when missing (a failure shows up as a file that cannot be written).
QString preparedFolder() {
    const QString folder = exportFolder();
    QDir().mkpath(folder);
    return folder;
}

// Opens a finished export; a failed one is reported (the writer has left nothing behind), and a
// written one nothing opens is kept with its place named.
ExportOutcome handOver(QWidget* parent, const QString& path, const spreadsheet::ExportResult& result) {
    if (!result.written()) {
        logLine("Excel 导出失败：" + result.error);
        message(parent, kExportFailedMessage, {}, Icon::Warning);
        return ExportOutcome::Failed;
    }
    if (opener()(path)) return ExportOutcome::Opened;

    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (messageWithAction(parent, QString(kExportKeptMessage).arg(shown), kOpenFolderButton))
        opener()(QFileInfo(path).absolutePath());
    return ExportOutcome::Kept;
}

}  // namespace

void setSpreadsheetOpener(SpreadsheetOpener replacement) {
    opener() = replacement ? std::move(replacement) : SpreadsheetOpener(openWithDesktop);
}

bool holdsExportRight() { return Session().RightE != "否"; }

QString exportFolder() {
    const QString home = Session().AppDir.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                             : Session().AppDir;
    return QDir(home).filePath("Export");
}

ExportOutcome exportSheet(QWidget* parent, spreadsheet::ExportRequest request, spreadsheet::RowSource& rows) {
    if (!holdsExportRight()) return ExportOutcome::NotAllowed;
    request.shopName = Session().DName;
    const QString path = newExportPath(preparedFolder(), request.title);

    spreadsheet::ExportResult result;
    {
        ExportProgress progress(parent);
        result = spreadsheet::writeWorkbook(path, request, rows, [&](qint64 done, std::optional<qint64> total) {
            return progress.update(done, total);
        });
    }
    if (result.cancelled()) return ExportOutcome::Cancelled;
    return handOver(parent, path, result);
}

ExportOutcome exportDocument(QWidget* parent, const spreadsheet::SheetDocument& document, const QString& fileTitle) {
    if (!holdsExportRight()) return ExportOutcome::NotAllowed;
    return showReportDocument(parent, document, fileTitle);
}

ExportOutcome showReportDocument(QWidget* parent, const spreadsheet::SheetDocument& document, const QString& fileTitle) {
    const QString path = newExportPath(preparedFolder(), fileTitle);
    return handOver(parent, path, spreadsheet::writeDocument(path, document));
}

}  // namespace fv::ui
