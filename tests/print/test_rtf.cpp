// The message documents' RTF: what the writer writes reads back with its formats, reads in an
// independent reader (unrtf), and a word processor's file reads with its code-page bytes.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "print/rtf.h"

using namespace fv::print;

namespace {

// unrtf's plain-text output of the file. Its stock text personality drops every \uN character, so
// it runs with a copy that prints them as &#N; (its unisymbol_print setting), decoded here.
QString unrtfText(const QString& path, const QString& scratch) {
    const QString exe = QStandardPaths::findExecutable("unrtf");
    QFile stock("/usr/share/unrtf/text.conf");
    if (exe.isEmpty() || !stock.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "unrtf is not installed (scripts/install-deps.sh installs it)";
        return {};
    }
    QFile personality(scratch + "/text.conf");
    if (!personality.open(QIODevice::WriteOnly)) return {};
    personality.write(stock.readAll() + "\nunisymbol_print\n\t&#%;\n");
    personality.close();
    QProcess p;
    p.start(exe, {"-P", scratch, "--text", path});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString output = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression reference("&#(\\d+);");
    QString text;
    qsizetype from = 0;
    for (auto it = reference.globalMatch(output); it.hasNext();) {
        const auto m = it.next();
        text += output.mid(from, m.capturedStart() - from) + QChar(char16_t(m.captured(1).toUInt()));
        from = m.capturedEnd();
    }
    return text + output.mid(from);
}

// The format of the character at a position of the plain text.
QTextCharFormat formatAt(QTextDocument& doc, int position) {
    QTextCursor c(&doc);
    c.setPosition(position + 1);
    return c.charFormat();
}

int positionOf(const QTextDocument& doc, const QString& text) { return int(doc.toPlainText().indexOf(text)); }

}  // namespace

TEST(Rtf, FormattedChineseSurvivesWriteAndReadAndOpensInUnrtf) {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat plain;
    plain.setFontFamilies({"Noto Serif"});
    plain.setFontPointSize(12);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(20);
    QTextCharFormat red = plain;
    red.setFontFamilies({"楷体"});
    red.setFontItalic(true);
    red.setFontUnderline(true);
    red.setForeground(QColor(200, 0, 0));
    c.insertText("亲爱的", plain);
    c.insertText("生日快乐", bold);
    c.insertText(" {50} 朵 \\ 玫瑰🌹", plain);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centred);
    c.insertText("永远爱你", red);
    c.insertBlock(QTextBlockFormat());  // an empty last paragraph stays

    const QByteArray rtf = toRtf(doc);
    ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg936\\deff0"));
    EXPECT_TRUE(rtf.contains("\\u29611?")) << "玫 as a signed UTF-16 unit";
    EXPECT_TRUE(rtf.contains("\\u-10180?\\u-8391?")) << "🌹 as a surrogate pair";

    QTextDocument back;
    ASSERT_TRUE(fromRtf(rtf, back));
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    ASSERT_EQ(back.blockCount(), 3);
    EXPECT_EQ(back.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(back.firstBlock().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    const QTextCharFormat first = formatAt(back, 0), wish = formatAt(back, positionOf(back, "生日")),
                          rose = formatAt(back, positionOf(back, "玫瑰")),
                          love = formatAt(back, positionOf(back, "永远"));
    EXPECT_EQ(first.fontFamilies().toStringList(), QStringList{"Noto Serif"});
    EXPECT_EQ(first.fontPointSize(), 12);
    EXPECT_NE(first.fontWeight(), QFont::Bold);
    EXPECT_EQ(wish.fontWeight(), QFont::Bold);
    EXPECT_EQ(wish.fontPointSize(), 20);
    EXPECT_NE(rose.fontWeight(), QFont::Bold);
    EXPECT_EQ(rose.fontPointSize(), 12);
    EXPECT_EQ(love.fontFamilies().toStringList(), QStringList{"楷体"});
    EXPECT_TRUE(love.fontItalic());
    EXPECT_TRUE(love.fontUnderline());
    EXPECT_EQ(love.foreground().color(), QColor(200, 0, 0));
    EXPECT_FALSE(rose.fontItalic());
    EXPECT_EQ(rose.foreground().style(), Qt::NoBrush);

    QTemporaryDir dir;
    const QString path = dir.filePath("message.rtf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rtf);
    file.close();
    const QString shown = unrtfText(path, dir.path());
    for (const QString& text : {"亲爱的生日快乐 {50} 朵 \\ 玫瑰", "永远爱你"})
        EXPECT_TRUE(shown.contains(text)) << shown.toStdString();
}

TEST(Rtf, PlainTextKeepsItsLines) {
    const QString text = "致 小王：\n\n{祝} 一切顺利\\";
    QTextDocument back;
    ASSERT_TRUE(fromRtf(plainTextToRtf(text), back));
    EXPECT_EQ(back.toPlainText(), text);
}

// As a word processor saves it: code page 936 bytes (\'hh) in the text and the font table, \u with
// two fallback bytes (\uc2), a style sheet, document information, an optional destination, a
// picture and a field, and a run of Chinese text made bold and larger through the associated
// properties of double-byte text (\dbch\ab\afs), with a colour.
TEST(Rtf, ReadsAWordProcessorsFile) {
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg936\\uc2\\deff0\\deflang1033\\deflangfe2052"
        "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
        "{\\f1\\fnil\\fcharset134\\fprq2{\\*\\panose 02010600030101010101}\\'cb\\'ce\\'cc\\'e5{\\*\\falt SimSun};}}\r\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
        "{\\stylesheet{\\ql \\f0\\fs21 Normal;}{\\s1\\f1 heading 1;}}\r\n"
        "{\\info{\\author \\'d5\\'c5\\'c8\\'fd}{\\creatim\\yr2024\\mo2\\dy14}}{\\*\\rsidtbl \\rsid123}\r\n"
        "\\paperw11906\\paperh16838\\viewkind1\r\n"
        "\\pard\\plain \\qj \\f1\\fs21 \\'d6\\'c2\\'c7\\'d7\\'b0\\'ae\\'b5\\'c4{\\loch\\cf2\\dbch\\afs28\\ab\\af1 \\u23567\\'d0\\'a1\\u29579\\'cd\\'f5}"
        "\\'a3\\'ba\\par\r\n"
        "\\pard \\f1 {\\*\\shppict{\\pict\\pngblip 89504e47}}{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt \\f0 link}}"
        "\\f0\\tab caf\\'e9\\line end\\par\r\n"
        "}";
    QTextDocument doc;
    ASSERT_TRUE(fromRtf(rtf, doc));
    EXPECT_EQ(doc.toPlainText(), "致亲爱的小王：\nlink\tcafé\nend");
    ASSERT_EQ(doc.blockCount(), 2);
    EXPECT_EQ(doc.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);

    const QTextCharFormat greeting = formatAt(doc, 0), name = formatAt(doc, positionOf(doc, "小王"));
    EXPECT_EQ(greeting.fontFamilies().toStringList(), QStringList{"宋体"});
    EXPECT_EQ(greeting.fontPointSize(), 10.5);
    EXPECT_NE(greeting.fontWeight(), QFont::Bold);
    EXPECT_EQ(name.fontWeight(), QFont::Bold);
    EXPECT_EQ(name.fontPointSize(), 14);
    EXPECT_EQ(name.foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(formatAt(doc, positionOf(doc, "：")).fontWeight(), QFont::Normal) << "the group's format ends with it";
}

TEST(Rtf, RefusesWhatIsNotRtfAndLeavesTheDocument) {
    QTextDocument doc;
    doc.setPlainText("留言");
    for (const QByteArray& bytes : {QByteArray(), QByteArray("留言"), QByteArray("{\\pard hello}")}) {
        EXPECT_FALSE(fromRtf(bytes, doc)) << bytes.toStdString();
        EXPECT_EQ(doc.toPlainText(), "留言");
    }
}
