// Text fields limited in GBK bytes: a paste longer than the limit is cut at the limit on a
// character boundary (keeping what followed the cursor), control characters never get in, and
// the tooltip states the limit.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "ui/kit/form_helpers.h"

class TextFieldsTest : public QObject {
    Q_OBJECT
private slots:
    // Limits count GBK bytes, one for an ASCII character and two for a Chinese one. The last row
    // shows that a pattern field counts characters instead.
    void pasteIsCutAndCleaned_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("before");  // the field's text, the cursor at "|"
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");   // the field's text afterwards, the cursor at "|"
        QTest::newRow("ASCII over the limit") << 10 << "" << "|" << "abcdefghijkl" << "abcdefghij|";
        // 玫瑰 takes 4 of the 5 bytes; 花 would make 6, so it is dropped rather than cut in half.
        QTest::newRow("odd limit drops a half character") << 5 << "" << "|" << "玫瑰花坊" << "玫瑰|";
        // 1 + 2 + 2 = 5 bytes exactly.
        QTest::newRow("mixed text up to the byte") << 5 << "" << "|" << "a玫瑰花" << "a玫瑰|";
        // ab and cd use 4 of the 10 bytes, leaving 6 for three characters. The cursor ends after
        // the pasted text.
        QTest::newRow("inside the text: the text after the cursor stays")
            << 10 << "" << "ab|cd" << "玫瑰花坊" << "ab玫瑰花|cd";
        QTest::newRow("full field takes nothing") << 4 << "" << "玫瑰|" << "花" << "玫瑰|";
        // The leading break goes, and the tab and the inner \r\n each become a blank. NUL, BEL and
        // U+0085 go, and so does the trailing \r\n.
        QTest::newRow("a run of breaks inside becomes one blank, at the ends and other controls go")
            << 20 << "" << "|" << QString("\na\tb\r\nc") + QChar(0) + "d" + QChar(7) + "e" + QChar(0x85) + "\r\n"
            << "a b cde|";
        // Cleaned, the paste is 玫, a blank, then 瑰花: 2 + 1 = 3 bytes, and 瑰 would make 5.
        QTest::newRow("controls removed before the cut") << 4 << "" << "|" << "玫\n\n瑰花" << "玫 |";
        QTest::newRow("a paste the pattern refuses changes nothing")
            << 10 << fv::ui::kPhonePattern << "12|" << "ab" << "12|";
        QTest::newRow("a pattern field cut to its length") << 3 << "[0-9]*" << "|" << "9500" << "950|";
    }
    void pasteIsCutAndCleaned() {
        QFETCH(int, limit);
        QFETCH(QString, pattern);
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        // With no parent, the field is owned by the unique_ptr.
        std::unique_ptr<QLineEdit> edit(fv::ui::limitedEdit(nullptr, "field", limit, pattern));
        edit->setText(QString(before).remove(u'|'));
        // The "|" marks where the cursor is set and is removed from the text.
        edit->setCursorPosition(int(before.indexOf(u'|')));
        QApplication::clipboard()->setText(pasted);
        // Without this check, a clipboard that did not take the text would leave the paste
        // comparing against nothing.
        QCOMPARE(QApplication::clipboard()->text(), pasted);
        edit->paste();
        QCOMPARE(edit->text(), QString(after).remove(u'|'));
        QCOMPARE(edit->cursorPosition(), int(after.indexOf(u'|')));
    }

    // The screens rely on it when they show stored rows in their fields.
    void textSetByCodeIsHeldToTheSameRules() {
        std::unique_ptr<QLineEdit> edit(fv::ui::limitedEdit(nullptr, "field", 5));
        edit->setText("玫瑰\n花坊");
        // 玫瑰, the blank from the break, and 花坊 make 9 bytes; the cut at 5 keeps "玫瑰 ".
        QCOMPARE(edit->text(), QString("玫瑰 "));
    }

    void tooltipStatesTheLimit() {
        std::unique_ptr<QLineEdit> text(fv::ui::limitedEdit(nullptr, "text", 10));
        QCOMPARE(text->toolTip(), QString("最多 10 个字节（5 个汉字）"));
        fv::ui::setByteLimit(text.get(), 5);
        // The count of Chinese characters is the byte limit halved and rounded down, so 5 gives 2.
        QCOMPARE(text->toolTip(), QString("最多 5 个字节（2 个汉字）"));
        std::unique_ptr<QLineEdit> digits(fv::ui::limitedEdit(nullptr, "digits", 3, "[0-9]*"));
        // A pattern field states its limit in characters.
        QCOMPARE(digits->toolTip(), QString("最多 3 个字符"));
        std::unique_ptr<QLineEdit> free(fv::ui::limitedEdit(nullptr, "free", 0));
        // A limit of 0 gives no tooltip.
        QCOMPARE(free->toolTip(), QString());
    }

    void passwordsTakeNoControlCharacters() {
        std::unique_ptr<QLineEdit> edit(fv::ui::passwordEdit(nullptr, "password"));
        QApplication::clipboard()->setText(QString("pa") + QChar(0) + "ss\n");
        edit->paste();
        // The NUL and the trailing break are both removed, with no blank left behind.
        QCOMPARE(edit->text(), QString("pass"));
    }
};

QTEST_MAIN(TextFieldsTest)
#include "test_text_fields.moc"
