// Reading a written PDF back with independent tools: poppler's pdfinfo, pdftotext and pdftoppm,
// and zbarimg for barcodes.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace fv::test {

// Runs a tool and returns what it wrote, or fails the test when it cannot run or fails.
inline QString run(const QString& tool, const QStringList& args) {
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty()) {
        ADD_FAILURE() << tool.toStdString() << " is not installed (scripts/install-deps.sh installs it)";
        return {};
    }
    QProcess p;
    p.start(exe, args);
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << tool.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of one page (from 1), laid out as on the page.
inline QString pageText(const QString& pdf, int page) {
    const QString n = QString::number(page);
    return run("pdftotext", {"-f", n, "-l", n, "-layout", pdf, "-"});
}

}  // namespace fv::test
