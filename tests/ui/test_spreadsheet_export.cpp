// The "Excel" button behaviour: the export right gates everything, a failed write shows the one
// message and leaves no file, a cancelled progress dialog leaves no file, a good export is handed
// to the opener as an .xlsx file in the home folder's Export folder, and a written file that
// nothing can open is kept, with its place named and the folder offered.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTest>

#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/kit/spreadsheet_export.h"

using fv::Session;
using fv::spreadsheet::CellKind;
using fv::spreadsheet::ExportRequest;
using fv::spreadsheet::ListRowSource;
using fv::ui::ExportOutcome;

namespace {

// Builds a two-column report: a text column and a number column, with a totals row that is empty
// under the text column.
ExportRequest ledgerRequest() {
    ExportRequest r;
    r.title = "资金流动记录信息报表";
    r.columns = {{"营业日期", 12, CellKind::Text}, {"收入金额", 10, CellKind::Number}};
    r.totals = QStringList{"", "100.5"};
    return r;
}

// A single ledger row. Its amount is written as 100.50, while the total is written as 100.5.
QList<QStringList> ledgerRows() { return {{"2024-03-07", "100.50"}}; }

// Lists only .xlsx files in the export folder. QDir gives an empty list when the folder does not
// exist.
QStringList exportedFiles() { return QDir(fv::ui::exportFolder()).entryList({"*.xlsx"}, QDir::Files); }

// Rows made on the fly; calls `atRow` once when that row is reached.
struct GeneratedRows : fv::spreadsheet::RowSource {
    // count is the number of rows to produce, made is the number produced so far, and trigger is
    // the 1-based row at which atRow runs. The value -1 never matches, because made starts
    // counting at 1.
    qint64 count = 0, made = 0, trigger = -1;
    std::function<void()> atRow;
    // Returns false once count rows are made. made is raised before the trigger compare, so a
    // trigger of 6000 runs atRow just before the 6000th row is filled.
    bool next(QStringList& row) override {
        if (made == count) return false;
        if (++made == trigger && atRow) atRow();
        row = {"2024-03-07", QString::number(made)};
        return true;
    }
    // Reports the full row count before any row is made.
    std::optional<qint64> expectedRows() const override { return count; }
};

}  // namespace

class SpreadsheetExportTest : public QObject {
    Q_OBJECT

    QStringList opened;
    // Chosen per test. Folders are opened regardless of this value, so the offer to open a folder
    // can still be recorded when files fail to open.
    bool openerSucceeds = true;  // for files; a folder always opens

private slots:
    // Installs a recording opener before each test. Every path handed to it is kept in order in
    // opened.
    void init() {
        opened.clear();
        openerSucceeds = true;
        fv::ui::setSpreadsheetOpener([this](const QString& path) {
            opened << path;
            return openerSucceeds || QFileInfo(path).isDir();
        });
    }
    // An empty opener replaces the lambda that captures this test object.
    void cleanup() { fv::ui::setSpreadsheetOpener({}); }

    // Without the export right, nothing happens: no opener call, no message, and not even the
    // export folder is created. This shows the right is checked before anything touches the disk.
    void withoutExportRightNothingHappens() {
        fv::test::ShellHome home;
        Session().RightE = "否";
        fv::ui::MessageRecorder recorder;
        ListRowSource rows(ledgerRows());
        QCOMPARE(fv::ui::exportSheet(nullptr, ledgerRequest(), rows), ExportOutcome::NotAllowed);
        QVERIFY(opened.isEmpty());
        QVERIFY(recorder.messages.isEmpty());
        QVERIFY(!QDir(fv::ui::exportFolder()).exists());
    }

    // A plain file sitting at the export folder's path makes the write fail. The user gets exactly
    // the one failure message and nothing is opened.
    void failedWriteShowsMessageAndLeavesNoFile() {
        fv::test::ShellHome home;
        Session().RightE = "是";
        QFile blocker(fv::ui::exportFolder());  // a plain file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        fv::ui::MessageRecorder recorder;
        ListRowSource rows(ledgerRows());
        QCOMPARE(fv::ui::exportSheet(nullptr, ledgerRequest(), rows), ExportOutcome::Failed);
        QCOMPARE(recorder.messages, QStringList{fv::ui::kExportFailedMessage});
        QVERIFY(opened.isEmpty());
        QVERIFY(exportedFiles().isEmpty());
    }

    void withoutOpenerTheFileIsKeptAndItsFolderOffered_data() {
        QTest::addColumn<bool>("openFolder");
        QTest::newRow("user opens the folder") << true;
        QTest::newRow("user just closes the message") << false;
    }
    // When the opener fails for the file, the file is kept and its full path is named in the
    // message. The recorder's answer decides whether the folder is opened as well.
    void withoutOpenerTheFileIsKeptAndItsFolderOffered() {
        QFETCH(bool, openFolder);
        fv::test::ShellHome home;
        Session().RightE = "是";
        // Files now fail to open, while folders still succeed.
        openerSucceeds = false;
        fv::ui::MessageRecorder recorder;
        recorder.answer = [&](const QString&) { return openFolder; };
        ListRowSource rows(ledgerRows());
        QCOMPARE(fv::ui::exportSheet(nullptr, ledgerRequest(), rows), ExportOutcome::Kept);

        const QStringList files = exportedFiles();
        QCOMPARE(files.size(), 1);
        const QString file = QDir(fv::ui::exportFolder()).absoluteFilePath(files[0]);
        // The kept file must hold data, not be an empty placeholder.
        QVERIFY(QFileInfo(file).size() > 0);
        QCOMPARE(recorder.messages, QStringList{QString("已导出到 %1，没有可以打开它的程序。").arg(file)});
        QStringList expected{file};
        // The file is always tried first; the folder follows only when the user accepts the offer.
        if (openFolder) expected << QFileInfo(file).absolutePath();
        QCOMPARE(opened, expected);
    }

    // Two back-to-back exports are both opened, land in the export folder as .xlsx named after the
    // report title, show no message and leave no override cursor set.
    void openerReceivesTheWrittenFile() {
        fv::test::ShellHome home;
        Session().RightE = "是";
        Session().DName = "花语小店";
        fv::ui::MessageRecorder recorder;
        for (int i = 0; i < 2; ++i) {
            ListRowSource rows(ledgerRows());
            QCOMPARE(fv::ui::exportSheet(nullptr, ledgerRequest(), rows), ExportOutcome::Opened);
        }
        QVERIFY(recorder.messages.isEmpty());
        // No override cursor may remain once the export returns.
        QVERIFY(!QApplication::overrideCursor());
        // Two exports within the same second still get files of their own.
        QCOMPARE(opened.size(), 2);
        // Paths must differ even though the two exports can fall within the same second.
        QVERIFY(opened[0] != opened[1]);
        for (const QString& path : opened) {
            const QFileInfo file(path);
            QCOMPARE(file.suffix(), QString("xlsx"));
            QCOMPARE(file.absolutePath(), QDir(fv::ui::exportFolder()).absolutePath());
            QVERIFY2(file.fileName().startsWith("资金流动记录信息报表_"), qPrintable(file.fileName()));
            QVERIFY(file.size() > 0);
        }
    }

    // Cancelling the progress dialog part way ends the export as Cancelled, stops reading rows,
    // leaves no file and closes the dialog.
    void cancellingTheProgressDialogLeavesNoFile() {
        fv::test::ShellHome home;
        Session().RightE = "是";
        fv::ui::MessageRecorder recorder;
        // The window is the export's parent, which lets atRow find the progress dialog among its
        // children.
        QWidget window;
        window.show();
        GeneratedRows rows;
        // 20000 rows are enough that the export is still running at row 6000, where the cancel
        // happens.
        rows.count = 20000;
        rows.trigger = 6000;
        bool dialogSeen = false;
        // Runs inside next() for row 6000. It records whether the dialog is showing by then and
        // cancels it.
        rows.atRow = [&] {
            auto* dialog = window.findChild<QProgressDialog*>();
            dialogSeen = dialog && dialog->isVisible();
            if (dialog) dialog->cancel();
        };
        // Cancelled, and made below 20000, show that no further rows were read after the cancel.
        QCOMPARE(fv::ui::exportSheet(&window, ledgerRequest(), rows), ExportOutcome::Cancelled);
        QVERIFY(dialogSeen);
        QVERIFY(rows.made < rows.count);
        QVERIFY(opened.isEmpty());
        QVERIFY(recorder.messages.isEmpty());
        QVERIFY(exportedFiles().isEmpty());
        // The dialog must be gone, not just hidden, once the export returns.
        QVERIFY(!window.findChild<QProgressDialog*>());
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(SpreadsheetExportTest)
#include "test_spreadsheet_export.moc"
