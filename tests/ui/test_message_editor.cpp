// The message editor: opens the order's message document, sets the font of the whole message,
// saves and prints it; refuses a number that cannot name a file. The print after an order's save
// prints the message document when its switch is on. A saved order's lost document comes back.
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>

#include "orders/message_document.h"
#include "settings/print_switches.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/kit/printer.h"
#include "ui/orders/message_editor.h"
#include "ui/orders/order_prints.h"

namespace orders = fv::orders;

namespace {

QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
QTextEdit* editOf(QWidget* w) { return w->findChild<QTextEdit*>("messageEdit"); }

// Prints to a PDF file for the lifetime of the object instead of the printer.
struct PrintToPdf {
    explicit PrintToPdf(const QString& path) {
        fv::ui::sharedPrinter().setOutputFormat(QPrinter::PdfFormat);
        fv::ui::sharedPrinter().setOutputFileName(path);
    }
    ~PrintToPdf() { fv::ui::sharedPrinter().setOutputFileName({}); }
};

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class MessageEditorTest : public QObject {
    Q_OBJECT

private slots:
    void init() { home = std::make_unique<fv::test::ShellHome>(); }

    void opensTheDocumentAndPrintsIt() {
        QCOMPARE(orders::saveMessageText(home->home, "D2403070001", "祝你生日快乐\n小王"), QString());
        fv::TfrmLY editor(*home->db, "D2403070001", nullptr);
        QCOMPARE(editor.windowTitle(), QString("D2403070001 的留言"));
        QCOMPARE(editOf(&editor)->toPlainText(), QString("祝你生日快乐\n小王"));

        const QString pdf = home->dir.filePath("message.pdf");
        {
            PrintToPdf printer(pdf);
            button(&editor, "printButton")->click();
        }
        QVERIFY(pdfText(pdf).contains("祝你生日快乐"));
    }

    void savesTheMessageInTheChosenFont() {
        fv::ui::MessageRecorder rec;
        fv::TfrmLY editor(*home->db, "D2403070002", nullptr);
        QCOMPARE(editOf(&editor)->toPlainText(), QString());
        editOf(&editor)->setPlainText("母亲节快乐\n爱你的女儿");
        QFont chosen("Noto Serif", 20);
        chosen.setBold(true);
        editor.chooseFont = [&](const QFont&) { return chosen; };
        button(&editor, "fontButton")->click();
        button(&editor, "saveButton")->click();
        QCOMPARE(rec.messages, QStringList{"留言 保存成功！"});
        QCOMPARE(editor.result(), int(QDialog::Accepted));

        QTextDocument saved;
        QVERIFY(orders::loadMessageDocument(home->home, "D2403070002", saved));
        QCOMPARE(saved.toPlainText(), QString("母亲节快乐\n爱你的女儿"));
        for (const int position : {1, int(saved.toPlainText().size())}) {  // the first and the last character
            QTextCursor c(&saved);
            c.setPosition(position);
            QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
            QCOMPARE(c.charFormat().fontPointSize(), 20.0);
        }
    }

    void aWriteFailureKeepsTheDialog() {
        QFile blocker(home->home + "Rtf");  // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        fv::ui::MessageRecorder rec;
        fv::TfrmLY editor(*home->db, "D2403070003", nullptr);
        editOf(&editor)->setPlainText("留言");
        button(&editor, "saveButton")->click();
        QCOMPARE(rec.messages.size(), 1);
        QVERIFY2(rec.messages[0].startsWith("留言没有保存："), qPrintable(rec.messages[0]));
        QCOMPARE(editor.result(), 0);
        QCOMPARE(editOf(&editor)->toPlainText(), QString("留言"));
    }

    void refusesANumberThatCannotNameAFile() {
        fv::ui::MessageRecorder rec;
        fv::TfrmLY editor(*home->db, "../D1", nullptr);
        QCOMPARE(editor.exec(), int(QDialog::Rejected));
        QCOMPARE(rec.messages, QStringList{orders::messageNumberProblem("../D1")});
        QVERIFY(!rec.messages[0].isEmpty());
    }

    void printAfterSaveFollowsTheMessageSwitch() {
        QCOMPARE(orders::saveMessageText(home->home, "D2403070004", "一路顺风"), QString());
        for (const bool on : {false, true}) {
            fv::settings::PrintSettings switches = fv::settings::loadPrintSwitches(*home->db);
            switches["D_LY"] = on;
            switches["D_A"] = false;  // no order document: these numbers name no order
            fv::settings::savePrintSwitches(*home->db, switches);
            const QString pdf = home->dir.filePath(on ? "on.pdf" : "off.pdf");
            {
                PrintToPdf printer(pdf);
                fv::printAfterSave(*home->db, "D2403070004", "未送", nullptr);
                fv::printAfterSave(*home->db, "D2403070005", "未送", nullptr);  // no message document
            }
            QCOMPARE(QFile::exists(pdf), on);
            if (on) QVERIFY(pdfText(pdf).contains("一路顺风"));
        }
    }

    // A saved order whose document a stop of the program lost: the editor and the print after the
    // save write it again from the order's stored message.
    void aLostDocumentComesBackFromTheStoredMessage() {
        for (const auto& [number, text] : {std::pair{"D2403070006", "早日康复"}, {"D2403070007", "新婚快乐"}})
            fv::insertRow(*home->db, "UOrder", {{"theNum", number}, {"YLY", text}, {"theDel", "否"}}, true);
        {
            fv::TfrmLY editor(*home->db, "D2403070006", nullptr);
            QCOMPARE(editOf(&editor)->toPlainText(), QString("早日康复"));
        }
        QVERIFY(QFile::exists(orders::messageDocumentPath(home->home, "D2403070006")));

        fv::settings::PrintSettings switches = fv::settings::loadPrintSwitches(*home->db);
        switches["D_LY"] = true;
        switches["D_A"] = false;
        fv::settings::savePrintSwitches(*home->db, switches);
        const QString pdf = home->dir.filePath("lost.pdf");
        {
            PrintToPdf printer(pdf);
            fv::printAfterSave(*home->db, "D2403070007", "未送", nullptr);
        }
        QVERIFY(pdfText(pdf).contains("新婚快乐"));
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
};

QTEST_MAIN(MessageEditorTest)
#include "test_message_editor.moc"
