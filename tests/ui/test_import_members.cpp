// 导入会员: a sheet written here is shown with its row count and imported as members of the
// chosen type, with the counts and each skipped row's reason in the closing message; a sheet
// missing a heading and a file that is no spreadsheet are refused with nothing written.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>
#include <xlsxwriter.h>

#include "members/member_import.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/members/import_members.h"

namespace {

// An .xlsx whose first sheet has the headings and rows given.
QString writeSheet(const QString& path, const QStringList& headings, const QList<QStringList>& rows) {
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "会员");
    auto put = [&](lxw_row_t r, const QStringList& cells) {
        for (int c = 0; c < cells.size(); ++c)
            worksheet_write_string(sheet, r, lxw_col_t(c), cells[c].toUtf8().constData(), nullptr);
    };
    put(0, headings);
    for (int r = 0; r < rows.size(); ++r) put(lxw_row_t(r + 1), rows[r]);
    workbook_close(book);
    return path;
}

// A row in the import's columns: card, name, sex and phone filled in.
QStringList member(const QString& card, const QString& name, const QString& phone, const QString& sex = "女士") {
    QStringList row(fv::members::ImportHeadings.size(), QString());
    row[0] = card;
    row[1] = name;
    row[2] = sex;
    row[fv::members::ImportHeadings.indexOf("电话号码")] = phone;
    return row;
}

}  // namespace

class ImportMembersTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        home->logIn("系统管理员");
    }

    void importsTheShownRowsAsMembersOfTheChosenType() {
        fv::Db& db = *home->db;
        fv::insertRow(db, "BCustom", {{"CNum", "HY001"}, {"theType", "收花人"}, {"theDel", "否"}}, true);
        const QString path = writeSheet(dir.filePath("members.xlsx"), fv::members::ImportHeadings,
                                        {member("HY001", "已有卡号", "1"), member("HY002", "张三", "13800138000"),
                                         member("HY003", "李四", "13900139000", "先生"), member("HY004", "王五", "1", "1")});
        fv::ui::MessageRecorder rec;
        fv::TfrmInData dialog(db, nullptr);
        auto* type = dialog.findChild<QComboBox*>("cbType");
        QVERIFY(type->count() > 1);
        type->setCurrentIndex(1);
        const QString chosen = type->currentText();
        QVERIFY(!dialog.findChild<QPushButton*>("btnImport")->isEnabled());

        dialog.openFile(path);
        QCOMPARE(dialog.findChild<QGroupBox*>("gbData")->title(), QString("EXCEL数据  共有 4 条数据"));
        QAbstractItemModel* grid = dialog.findChild<QTableView*>("grid")->model();
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(grid->headerData(5, Qt::Horizontal).toString(), QString("电话号码"));
        QCOMPARE(grid->index(1, 1).data().toString(), QString("张三"));

        dialog.findChild<QPushButton*>("btnImport")->click();
        // Each skipped row with its reason, numbered as the grid numbers it.
        QCOMPARE(rec.messages, QStringList{"数据导入 保存成功！\n导入 2 条，跳过 2 条（每行的原因见详细信息）\n"
                                           "第 1 行：卡号已存在\n第 4 行：性别 只能是 先生、女士、未知 之一！"});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(db.column("SELECT CNum FROM BCustom WHERE theType = '会员' AND CType = ? ORDER BY CNum", {chosen}),
                 (QStringList{"HY002", "HY003"}));
    }

    void refusesWhatItCannotImport() {
        fv::Db& db = *home->db;
        QStringList headings = fv::members::ImportHeadings;
        headings.removeOne("积分");
        const QString noPoints = writeSheet(dir.filePath("no_points.xlsx"), headings, {member("HY002", "张三", "1")});
        QFile text(dir.filePath("members.xls"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("卡号\t姓名\n");
        text.close();

        fv::ui::MessageRecorder rec;
        fv::TfrmInData dialog(db, nullptr);
        dialog.openFile(text.fileName());
        QCOMPARE(rec.messages.size(), 1);
        QVERIFY(rec.messages[0].startsWith("不是有效的EXCEL文件："));
        QVERIFY(!dialog.findChild<QPushButton*>("btnImport")->isEnabled());

        dialog.openFile(noPoints);
        dialog.findChild<QPushButton*>("btnImport")->click();
        QCOMPARE(rec.messages.last(), QString("缺少列：积分"));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(db.rowCount("SELECT CID FROM BCustom"), 0);
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
    QTemporaryDir dir;
};

QTEST_MAIN(ImportMembersTest)
#include "test_import_members.moc"
