/*
 * Converts between a QTextDocument and RTF bytes in both directions. Writing first flattens the
 * document (or plain text) into paragraphs of runs, then writeRtf builds the body while collecting
 * the font and colour tables by first use, and only afterwards writes the header that declares
 * them. Reading is a single pass of a Reader over the bytes: each '{' saves a copy of the
 * character and destination state, each '}' restores it, and text bytes collect in a buffer until
 * a code-page or format change forces them to be decoded and inserted at the cursor. The order
 * matters: pending text is always flushed before a state change, so it is inserted with the format
 * that was in force when it was read.
 */
#include "print/rtf.h"

#include <QColor>
#include <QSet>
#include <QFont>
#include <QList>
#include <QMap>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cctype>

#include "data/text/gbk.h"

namespace fv::print {

namespace {

// ---- Writing ----

struct Run {
    QString text;
    QString family;
    // In RTF's \fs unit, half points: 24 is 12 points.
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    QColor color;  // invalid: the automatic colour
};

struct Paragraph {
    Qt::Alignment align = Qt::AlignLeft;
    QList<Run> runs;
};

// The face of unformatted messages, the usual Chinese default.
const QString kPlainFamily = QStringLiteral("宋体");
constexpr int kPlainHalfPoints = 24;

// Body text: RTF's three special characters escaped, tabs and line breaks as control words, every
// character outside ASCII as its UTF-16 code units (\uN with N signed, "?" for readers without
// Unicode). Control characters and embedded objects are dropped.
void appendText(QByteArray& out, QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\n' || u == QChar::LineSeparator) {
            // A QTextDocument soft break (U+2028) and a plain LF both become \line.
            out += "\\line ";
        } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter) {
            // CR and every other control character, and the object-replacement character, are
            // dropped.
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
}

// Font names in GBK bytes (\'hh), as word processors write them for a Chinese font; a character
// GBK has not is written as \uN.
void appendFontName(QByteArray& out, QStringView name) {
    for (const QChar c : name) {
        const unsigned code = text::gbkCodeOf(c.unicode());
        if (code < 0x80 || code == text::kGbkNone) {
            appendText(out, QStringView(&c, 1));
        } else {
            // Lead byte then trail byte, each two lowercase hex digits; e.g. a code 0xB0A1 writes
            // \'b0\'a1.
            out += "\\'" + QByteArray::number(code >> 8, 16).rightJustified(2, '0');
            out += "\\'" + QByteArray::number(code & 0xFF, 16).rightJustified(2, '0');
        }
    }
}

// The checks run in this order, so a centred flag wins over the others, and a trailing alignment
// is written as right whatever the text direction.
QByteArray alignmentWord(Qt::Alignment align) {
    if (align & Qt::AlignHCenter) return "\\qc";
    if (align & Qt::AlignJustify) return "\\qj";
    if (align & (Qt::AlignRight | Qt::AlignTrailing)) return "\\qr";
    return "\\ql";
}

bool isAscii(QStringView s) {
    for (const QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// The default family is font 0, the one \deff0 in the header names; other families get the next
// index on first use, and an identical name reuses its index.
QByteArray writeRtf(const QList<Paragraph>& paragraphs, const QString& defaultFamily) {
    QStringList fonts{defaultFamily};
    QList<QColor> colors;
    QByteArray body;
    for (const Paragraph& p : paragraphs) {
        body += "\\pard" + alignmentWord(p.align);
        for (const Run& r : p.runs) {
            qsizetype font = fonts.indexOf(r.family);
            if (font < 0) {
                font = fonts.size();
                fonts << r.family;
            }
            // The font also as the associated font of double-byte text (\dbch\af), which word
            // processors take for the Chinese characters.
            const QByteArray f = QByteArray::number(font);
            // \plain resets the character properties before each run, so bold, italic or a colour
            // from the previous run never carry over.
            body += "\\plain\\f" + f + "\\dbch\\af" + f + "\\loch\\fs" + QByteArray::number(r.halfPoints);
            if (r.bold) body += "\\b";
            if (r.italic) body += "\\i";
            if (r.underline) body += "\\ul";
            if (r.strike) body += "\\strike";
            if (r.color.isValid()) {
                qsizetype color = colors.indexOf(r.color);
                if (color < 0) {
                    color = colors.size();
                    colors << r.color;
                }
                // Colours are numbered from 1 because the table written below begins with an empty
                // entry, the automatic colour.
                body += "\\cf" + QByteArray::number(color + 1);  // entry 0 is the automatic colour
            }
            // The space ends the last control word, so text starting with a letter or digit is not
            // read as part of it.
            body += ' ';
            appendText(body, r.text);
        }
        // The CRLF only breaks up the file; readers, this one included, ignore raw CR and LF.
        body += "\\par\r\n";
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang2052{\\fonttbl";
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        // Charset 0 for an ASCII name and 134 otherwise; the reader maps 134 to code page 936, the
        // same GBK used for the name's bytes.
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + (isAscii(fonts[i]) ? "0 " : "134 ");
        appendFontName(out, fonts[i]);
        out += ";}";
    }
    out += "}\r\n{\\colortbl ;";
    for (const QColor& c : colors)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
               QByteArray::number(c.blue()) + ';';
    out += "}\r\n\\viewkind4\\uc1\r\n" + body + "}\r\n";
    return out;
}

Run runOf(const QTextCharFormat& format, const QString& text, const QFont& defaultFont) {
    // resolve fills every property the fragment leaves unset from the document's default font.
    const QFont font = format.font().resolve(defaultFont);
    Run r;
    r.text = text;
    r.family = font.family();
    // A size set in pixels is converted at 96 dpi: 16 px gives 12 points, 24 half points. No size
    // at all falls back to 24, and qMax keeps a tiny size at 1 half point (0.2 pt rounds to 0,
    // written as 1).
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    r.halfPoints = points > 0 ? qMax(1, qRound(points * 2)) : kPlainHalfPoints;
    r.bold = font.bold();
    r.italic = font.italic();
    r.underline = font.underline();
    r.strike = font.strikeOut();
    // Without a foreground brush the colour stays invalid and is written as the automatic colour.
    if (format.foreground().style() != Qt::NoBrush) r.color = format.foreground().color();
    return r;
}

// ---- Reading ----

// The code page of a font's \fcharset; 0 for "the document's".
int codePageOfCharset(int charset) {
    static const QMap<int, int> pages{{0, 1252},   {77, 10000}, {128, 932},  {129, 949}, {134, 936},
                                      {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},
                                      {178, 1256}, {186, 1257}, {204, 1251}, {222, 874}, {238, 1250}};
    // A charset not in the table returns 0, so the font falls back to the document's \ansicpg.
    return pages.value(charset, 0);
}

QString decode(const QByteArray& bytes, int codePage) {
    // Bytes all below 0x80 decode the same in these code pages, so they skip any decoder.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    if (codePage == 936) return text::fromGbk(bytes);
    if (codePage == 65001) return QString::fromUtf8(bytes);
    QByteArray name = "windows-" + QByteArray::number(codePage);
    if (codePage == 932) name = "Shift_JIS";
    if (codePage == 950) name = "Big5";
    if (codePage == 10000) name = "macintosh";
    QStringDecoder decoder(name.constData());
    // A code page without a known decoder falls back to Latin-1, one character per byte, rather
    // than failing.
    return decoder.isValid() ? QString(decoder(bytes)) : QString::fromLatin1(bytes);
}

// Holds a reference to the input, so the bytes must outlive the reader; fromRtf keeps both within
// one call.
class Reader {
public:
    Reader(const QByteArray& rtf, QTextDocument& doc) : in_(rtf), cursor_(&doc) {}

    void run() {
        cursor_.document()->clear();
        // A fresh cursor at the start of the emptied document, where all read text goes.
        cursor_ = QTextCursor(cursor_.document());
        qsizetype i = 0;
        while (i < in_.size()) {
            const char c = in_[i++];
            if (c == '{') {
                // Text read before the group keeps the enclosing group's format; the pushed copy
                // is what '}' restores.
                flush();
                stack_.push_back(state_);
            } else if (c == '}') {
                flush();
                // With one saved state this '}' closes the {\rtf1 ...} group itself, so reading
                // stops and bytes after it are ignored.
                if (stack_.size() <= 1) break;  // the end of the document's group
                state_ = stack_.takeLast();
                skipFallback_ = 0;
            } else if (c == '\\') {
                i = controlWord(i);
            } else if (c != '\r' && c != '\n') {
                character(c);
            }
        }
        flush();
        endParagraph(false);
    }

private:
    enum class Dest { Text, Fonts, Colors, Skip };
    struct State {
        Dest dest = Dest::Text;
        int font = -1;  // -1: the default font (\deff)
        int halfPoints = 24;
        bool bold = false, italic = false, underline = false, strike = false;
        int color = 0;
        int unicodeSkip = 1;      // \uc: fallback characters after each \u
        bool doubleByte = false;  // \dbch: the associated properties (\af, \ab, ...) are the run's
        Qt::Alignment align = Qt::AlignLeft;
    };

    // Reads the control word or symbol after a backslash at i; returns where reading goes on.
    qsizetype controlWord(qsizetype i) {
        // A backslash as the last byte reads nothing.
        if (i >= in_.size()) return i;
        const char c = in_[i];
        if (!std::isalpha(uchar(c))) return controlSymbol(i);
        qsizetype end = i;
        while (end < in_.size() && std::isalpha(uchar(in_[end]))) ++end;
        const QByteArray word = in_.mid(i, end - i);
        qsizetype numberEnd = end;
        if (numberEnd < in_.size() && in_[numberEnd] == '-') ++numberEnd;
        while (numberEnd < in_.size() && std::isdigit(uchar(in_[numberEnd]))) ++numberEnd;
        // A '-' without digits is no parameter: for "\b-" the word ends at "b" and the '-' is read
        // as text. For "\fs24 " the word is fs, the parameter 24, and the space is consumed as the
        // delimiter.
        const bool hasParam = numberEnd > end && std::isdigit(uchar(in_[numberEnd - 1]));
        const int param = hasParam ? in_.mid(end, numberEnd - end).toInt() : 0;
        if (!hasParam) numberEnd = end;
        if (numberEnd < in_.size() && in_[numberEnd] == ' ') ++numberEnd;  // the delimiter
        // \binN is followed by N raw bytes, skipped unread; a negative N skips none.
        if (word == "bin") return numberEnd + qMax(0, param);  // binary data, in any destination
        if (word == "u") {
            if (state_.dest == Dest::Skip) return numberEnd;
            unicode(param < 0 ? param + 0x10000 : param);
            return numberEnd;
        }
        if (skipFallback_ > 0) {  // a control word counts as one fallback character
            --skipFallback_;
            return numberEnd;
        }
        // Pending text is inserted before the control word changes the format it would be read in.
        flush();
        apply(word, hasParam, param);
        return numberEnd;
    }

    qsizetype controlSymbol(qsizetype i) {
        const char c = in_[i];
        // \'hh adds one byte to the undecoded bytes; bad hex adds nothing but still skips the two
        // digits.
        if (c == '\'') {
            bool ok = false;
            const int byte = in_.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) character(char(byte));
            return qMin(i + 3, in_.size());
        }
        if (c == '\\' || c == '{' || c == '}') {
            character(c);
            return i + 1;
        }
        // Only the current group turns into Skip, since '}' restores the saved destination.
        if (c == '*') {
            state_.dest = Dest::Skip;  // an optional destination: none is read here
            return i + 1;
        }
        if (state_.dest != Dest::Text) return i + 1;
        if (skipFallback_ > 0) {
            --skipFallback_;
            return i + 1;
        }
        // \~ is a non-breaking space, \_ a hyphen, and a backslash before a raw CR or LF is a
        // paragraph mark.
        if (c == '~') appendUnit(0xA0);
        if (c == '_') character('-');
        if (c == '\r' || c == '\n') {
            flush();
            endParagraph(true);
        }
        return i + 1;
    }

    void apply(const QByteArray& word, bool hasParam, int param) {
        // Destinations whose text is not the document's.
        static const QSet<QByteArray> skipped{
            "stylesheet", "info",    "pict",    "object",     "nonshppict",        "header",
            "headerl",    "headerr", "headerf", "footer",     "footerl",           "footerr",
            "footerf",    "footnote", "fldinst", "listtable", "listoverridetable", "revtbl",
            "rsidtbl",    "filetbl", "xmlnstbl", "themedata", "colorschememapping", "latentstyles",
            "datastore"};
        // Inside a skipped group no control word changes anything, not even \ansicpg or \deff.
        if (state_.dest == Dest::Skip) return;
        if (skipped.contains(word)) {
            state_.dest = Dest::Skip;
        } else if (word == "fonttbl") {
            state_.dest = Dest::Fonts;
        } else if (word == "colortbl") {
            state_.dest = Dest::Colors;
            // A new colour table replaces the previous one; entries are then numbered in the order
            // their ';' appears.
            colors_.clear();
        } else if (word == "ansicpg") {
            codePage_ = param;
        } else if (word == "deff") {
            defaultFont_ = param;
        } else if (state_.dest == Dest::Fonts) {
            // \fN inside the font table starts that font's entry, discarding any unfinished name.
            if (word == "f") {
                tableFont_ = param;
                bytes_.clear();
                text_.clear();
            }
            if (word == "fcharset") fontCodePages_[tableFont_] = codePageOfCharset(param);
        } else if (state_.dest == Dest::Colors) {
            if (word == "red") red_ = param;
            if (word == "green") green_ = param;
            if (word == "blue") blue_ = param;
            // colorGiven_ tells the empty first entry (the automatic colour) from a true black
            // 0,0,0.
            if (word == "red" || word == "green" || word == "blue") colorGiven_ = true;
        } else {
            textControl(word, hasParam, param);
        }
    }

    void textControl(const QByteArray& control, bool hasParam, int param) {
        // \b and \b1 turn a property on, \b0 turns it off.
        const bool on = !hasParam || param != 0;
        static const QSet<QByteArray> associated{"af", "afs", "ab", "ai"};
        // After \dbch the associated words are read as their plain forms: the writer's "\dbch\af3"
        // sets font 3. Its following \loch turns double-byte off before \fs.
        const QByteArray word = state_.doubleByte && associated.contains(control) ? control.mid(1) : control;
        static const QMap<QByteArray, char16_t> characters{
            {"tab", u'\t'},           {"cell", u'\t'},          {"line", QChar::LineSeparator},
            {"emdash", u'\u2014'},    {"endash", u'\u2013'},    {"bullet", u'\u2022'},
            {"lquote", u'\u2018'},    {"rquote", u'\u2019'},    {"ldblquote", u'\u201C'},
            {"rdblquote", u'\u201D'}, {"emspace", u' '},        {"enspace", u' '}};
        // \cell reads as a tab and \row ends a paragraph, so a table comes in as tab-separated
        // lines; the em and en spaces become ordinary spaces.
        if (characters.contains(word)) {
            appendUnit(characters.value(word));
        } else if (word == "par" || word == "sect" || word == "page" || word == "row") {
            endParagraph(true);
        } else if (word == "dbch" || word == "loch" || word == "hich") {
            state_.doubleByte = word == "dbch";
        } else if (word == "uc") {
            state_.unicodeSkip = qMax(0, param);
        } else if (word == "plain") {
            const State reset;
            state_.font = reset.font;
            state_.halfPoints = reset.halfPoints;
            state_.bold = state_.italic = state_.underline = state_.strike = state_.doubleByte = false;
            state_.color = reset.color;
        } else if (word == "pard") {
            state_.align = Qt::AlignLeft;
        } else if (word == "ql") {
            state_.align = Qt::AlignLeft;
        } else if (word == "qc") {
            state_.align = Qt::AlignHCenter;
        } else if (word == "qr") {
            state_.align = Qt::AlignRight;
        } else if (word == "qj") {
            state_.align = Qt::AlignJustify;
        } else if (word == "b") {
            state_.bold = on;
        } else if (word == "i") {
            state_.italic = on;
        } else if (word == "strike") {
            state_.strike = on;
        } else if (word == "ulnone") {
            state_.underline = false;
        } else if (word.startsWith("ul") && word != "ulc") {  // \ul and its styles: dotted, double, ...
            state_.underline = on;
        } else if (word == "fs") {
            // \fs0 or a negative size leaves the size as it was.
            if (param > 0) state_.halfPoints = param;
        } else if (word == "f") {
            state_.font = param;
        } else if (word == "cf") {
            state_.color = param;
        }
    }

    void character(char c) {
        if (state_.dest == Dest::Skip) return;
        if (skipFallback_ > 0) {
            --skipFallback_;
            return;
        }
        // In the colour table only ';' matters: it closes one entry and starts the next from zero;
        // the numbers arrive as control-word parameters.
        if (state_.dest == Dest::Colors) {
            if (c == ';') {
                colors_ << (colorGiven_ ? QColor(red_, green_, blue_) : QColor());
                red_ = green_ = blue_ = 0;
                colorGiven_ = false;
            }
            return;
        }
        // The ';' ends a font name: its bytes are decoded in that font's own code page and the
        // name stored trimmed.
        if (state_.dest == Dest::Fonts && c == ';') {
            takeBytes(codePageOf(tableFont_));
            fontNames_[tableFont_] = text_.trimmed();
            text_.clear();
            return;
        }
        bytes_ += c;
    }

    // \uN: one UTF-16 code unit, followed by \uc fallback characters to skip.
    void unicode(int unit) {
        if (state_.dest == Dest::Skip || state_.dest == Dest::Colors) return;
        appendUnit(char16_t(unit));
        skipFallback_ = state_.unicodeSkip;
    }

    void appendUnit(char16_t unit) {
        // Bytes read before the unit are decoded first, keeping the text in reading order.
        takeBytes(currentCodePage());
        text_ += QChar(unit);
    }

    int codePageOf(int font) const {
        const int page = fontCodePages_.value(font, 0);
        // A font without a mapped \fcharset, or whose charset maps to 0, reads in the \ansicpg
        // page.
        return page ? page : codePage_;
    }
    int currentCodePage() const {
        // Inside the font table the font being defined sets the page; in the body the run's font,
        // or \deff when none is set.
        return state_.dest == Dest::Fonts ? codePageOf(tableFont_)
                                          : codePageOf(state_.font >= 0 ? state_.font : defaultFont_);
    }

    // Decodes the bytes read so far into the text read so far.
    void takeBytes(int codePage) {
        if (bytes_.isEmpty()) return;
        text_ += decode(bytes_, codePage);
        bytes_.clear();
    }

    // Inserts the text read so far in the current format (body text only).
    void flush() {
        // Only body text is inserted; in the font table the text waits for the closing ';'.
        if (state_.dest != Dest::Text) return;
        takeBytes(currentCodePage());
        if (text_.isEmpty()) return;
        cursor_.insertText(text_, format());
        text_.clear();
        paragraphJustEnded_ = false;
    }

    QTextCharFormat format() const {
        QTextCharFormat f;
        const int font = state_.font >= 0 ? state_.font : defaultFont_;
        // A font number missing from the table leaves the family to the document's default.
        if (fontNames_.contains(font)) f.setFontFamilies(QStringList{fontNames_.value(font)});
        f.setFontPointSize(state_.halfPoints / 2.0);
        f.setFontWeight(state_.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(state_.italic);
        f.setFontUnderline(state_.underline);
        f.setFontStrikeOut(state_.strike);
        // Index 0 and indexes past the table keep the automatic colour, as does an invalid entry.
        if (state_.color > 0 && state_.color < colors_.size() && colors_[state_.color].isValid())
            f.setForeground(colors_[state_.color]);
        return f;
    }

    // Gives the current paragraph its alignment and, for a paragraph mark, starts the next one.
    // The last paragraph mark of a file ends its last paragraph, so it starts none.
    void endParagraph(bool mark) {
        QTextBlockFormat block = cursor_.blockFormat();
        block.setAlignment(state_.align);
        cursor_.setBlockFormat(block);
        if (mark) {
            cursor_.insertBlock(QTextBlockFormat(), format());
            paragraphJustEnded_ = true;
        } else if (paragraphJustEnded_) {
            // A file ending in \par, as every writer paragraph does, would leave an empty last
            // block; removing the separator gives "A\par B\par" two blocks, not three. Inserted
            // text clears paragraphJustEnded_, so a paragraph holding text is kept.
            cursor_.deletePreviousChar();
        }
    }

    const QByteArray& in_;
    QTextCursor cursor_;
    State state_;
    QList<State> stack_;
    // The page until \ansicpg is read.
    int codePage_ = 1252;
    int defaultFont_ = 0;
    QMap<int, QString> fontNames_;
    QMap<int, int> fontCodePages_;
    int tableFont_ = 0;
    QList<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorGiven_ = false;
    QByteArray bytes_;  // text bytes not yet decoded
    QString text_;      // decoded text not yet inserted
    int skipFallback_ = 0;
    bool paragraphJustEnded_ = false;
};

}  // namespace

QByteArray toRtf(const QTextDocument& doc) {
    QList<Paragraph> paragraphs;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // A block with no fragments still becomes a paragraph, written as an empty \pard...\par.
        Paragraph p{block.blockFormat().alignment(), {}};
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid()) p.runs << runOf(fragment.charFormat(), fragment.text(), doc.defaultFont());
        }
        paragraphs << p;
    }
    return writeRtf(paragraphs, doc.defaultFont().family());
}

QByteArray plainTextToRtf(const QString& text) {
    QList<Paragraph> paragraphs;
    // CRs are removed before splitting on LF, so "a\r\nb" gives two paragraphs and a trailing
    // newline gives an empty last one.
    for (const QString& line : QString(text).remove(u'\r').split(u'\n')) {
        Run r;
        r.text = line;
        r.family = kPlainFamily;
        r.halfPoints = kPlainHalfPoints;
        paragraphs << Paragraph{Qt::AlignLeft, {r}};
    }
    return writeRtf(paragraphs, kPlainFamily);
}

bool fromRtf(const QByteArray& rtf, QTextDocument& doc) {
    // The check runs before the reader, so bytes that do not start, after leading whitespace, with
    // "{\rtf" leave the document unchanged.
    if (!rtf.trimmed().startsWith("{\\rtf")) return false;
    Reader(rtf, doc).run();
    return true;
}

}  // namespace fv::print
