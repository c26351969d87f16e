// Writes an export to an .xlsx file, streaming: rows are read from the source and written one
// after the other in constant memory, so a result of any size costs the same few megabytes.
// The same entry point serves the "Excel" buttons and sheets made without any window; forms laid
// out cell by cell (sheet_document.h) have an entry of their own.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "export/export_request.h"
#include "export/row_source.h"
#include "export/sheet_document.h"

namespace fv::spreadsheet {

// The maker's web address in the page footer of the formatted layout.
inline constexpr char kFooterWebAddress[] = "www.florvane.com";
// The centre part of the formatted layout's page footer: product, web address, page of pages.
inline QString formattedFooterCentre() {
    return QString("Florvane %1 共&N页，第&P页").arg(QString::fromLatin1(kFooterWebAddress));
}

// Called every few hundred rows and once after the last: rows written so far and the expected
// total when the source knows it. Returning false cancels the export.
using Progress = std::function<bool(qint64 rowsDone, std::optional<qint64> totalRows)>;

struct ExportResult {
    enum class Status { Written, Cancelled, Failed };
    Status status = Status::Failed;
    QString error;    // why it failed (Failed only)
    qint64 rows = 0;  // data rows written

    bool written() const { return status == Status::Written; }
    bool cancelled() const { return status == Status::Cancelled; }
};

// Writes the workbook to `path` (replacing a file there). On failure or cancel nothing is left
// at `path`. A folder that cannot be written fails before any row is read. Exceptions from the
// row source pass through after the partial file is removed.
ExportResult writeWorkbook(const QString& path, const ExportRequest& request, RowSource& rows,
                           const Progress& progress = {});

// Writes the form to `path` (replacing a file there), its cells in 宋体; rows counts the rows up to
// the last one used. On failure nothing is left at `path`.
ExportResult writeDocument(const QString& path, const SheetDocument& document);

}  // namespace fv::spreadsheet
