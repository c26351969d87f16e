/*
 * Pulls tokens from a byte buffer through pointers into it, so the QByteArray given to the
 * constructor must outlive the reader and every view it hands out. next() moves p_ forward: bytes
 * before a '<' and CDATA sections come back as Text, comments and processing instructions are
 * skipped, and tags come back as Start or End with name_ pointing into the buffer. A Start keeps
 * the rest of its tag in attributes_, which rawAttribute scans; attribute and text decode entities
 * and line ends. Any malformed input sends p_ to end_, so the call after an Error returns Done.
 */
#include "export/xml_pull.h"

#include <cstring>

namespace fv::spreadsheet::detail {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Jumps by memchr to each byte equal to the first character, then compares the whole needle; a
// match that would run past end gives null.
const char* find(const char* from, const char* end, const char* what) {
    const size_t n = std::strlen(what);
    for (const char* p = from; p + n <= end; ++p) {
        p = static_cast<const char*>(std::memchr(p, what[0], size_t(end - p)));
        if (!p || p + n > end) return nullptr;
        if (std::memcmp(p, what, n) == 0) return p;
    }
    return nullptr;
}

bool appendEntity(QByteArrayView entity, QString& out) {
    if (entity == "lt") out += u'<';
    else if (entity == "gt") out += u'>';
    else if (entity == "amp") out += u'&';
    else if (entity == "quot") out += u'"';
    else if (entity == "apos") out += u'\'';
    else if (entity.startsWith('#')) {
        bool ok = false;
        // "#x41" and "#65" both give 65; zero, values above 0x10FFFF and digits that do not parse
        // refuse the whole text.
        const uint code = entity.startsWith("#x") ? entity.sliced(2).toByteArray().toUInt(&ok, 16)
                                                  : entity.sliced(1).toByteArray().toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF) return false;
        out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Moving p_ to end_ stops every later next() from reading the bytes past the fault.
bool XmlPull::fail() {
    p_ = end_;
    return false;
}

QByteArrayView XmlPull::localName(QByteArrayView qualified) {
    const qsizetype colon = qualified.lastIndexOf(':');
    return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

bool XmlPull::decode(QByteArrayView raw, QString& out) {
    // Without an entity or a carriage return the bytes convert in one step.
    if (!raw.contains('&') && !raw.contains('\r')) {
        out = QString::fromUtf8(raw);
        return true;
    }
    QByteArray text;
    text.reserve(raw.size());
    out.clear();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\r') {
            // Line ends read as a single line feed.
            text += '\n';
            if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
        } else if (c == '&') {
            // For "a&amp;b", "a" is flushed to out, "amp" appends '&', and i jumps to the ';' so
            // the scan goes on at "b".
            const qsizetype semicolon = raw.indexOf(';', i);
            if (semicolon < 0) return false;
            // The bytes gathered so far are converted before the entity's character is appended,
            // so the text keeps its order.
            out += QString::fromUtf8(text);
            text.clear();
            if (!appendEntity(raw.sliced(i + 1, semicolon - i - 1), out)) return false;
            i = semicolon;
        } else {
            text += c;
        }
    }
    out += QString::fromUtf8(text);
    return true;
}

XmlPull::Token XmlPull::next() {
    // name_ still holds the self-closing tag's name, so this End reports the same element as its
    // Start.
    if (pendingEnd_) {
        pendingEnd_ = false;
        return Token::End;
    }
    while (p_ < end_) {
        if (*p_ != '<') {
            const char* lt = static_cast<const char*>(std::memchr(p_, '<', size_t(end_ - p_)));
            if (!lt) lt = end_;
            text_ = QByteArrayView(p_, lt - p_);
            rawText_ = false;
            p_ = lt;
            return Token::Text;
        }
        // A '<' that is the last byte cannot begin a tag.
        if (end_ - p_ < 2) return fail(), Token::Error;
        if (std::strncmp(p_, "<!--", std::min<size_t>(4, size_t(end_ - p_))) == 0) {
            const char* close = find(p_ + 4, end_, "-->");
            if (!close) return fail(), Token::Error;
            p_ = close + 3;
            continue;
        }
        if (end_ - p_ >= 9 && std::memcmp(p_, "<![CDATA[", 9) == 0) {
            const char* close = find(p_ + 9, end_, "]]>");
            if (!close) return fail(), Token::Error;
            text_ = QByteArrayView(p_ + 9, close - p_ - 9);
            rawText_ = true;
            p_ = close + 3;
            return Token::Text;
        }
        if (p_[1] == '?') {
            const char* close = find(p_ + 2, end_, "?>");
            if (!close) return fail(), Token::Error;
            p_ = close + 2;
            continue;
        }
        if (p_[1] == '!') return fail(), Token::Error;  // a document type declaration
        if (p_[1] == '/') {
            const char* gt = static_cast<const char*>(std::memchr(p_, '>', size_t(end_ - p_)));
            if (!gt) return fail(), Token::Error;
            const char* nameEnd = p_ + 2;
            while (nameEnd < gt && !isSpace(*nameEnd)) ++nameEnd;
            name_ = localName(QByteArrayView(p_ + 2, nameEnd - p_ - 2));
            p_ = gt + 1;
            return Token::End;
        }
        const char* nameEnd = p_ + 1;
        while (nameEnd < end_ && !isSpace(*nameEnd) && *nameEnd != '>' && *nameEnd != '/') ++nameEnd;
        name_ = localName(QByteArrayView(p_ + 1, nameEnd - p_ - 1));
        const char* s = nameEnd;
        char quote = 0;
        // A '>' inside a quoted value, as in a="x>y", does not end the tag.
        for (; s < end_; ++s) {
            if (quote) {
                if (*s == quote) quote = 0;
            } else if (*s == '"' || *s == '\'') {
                quote = *s;
            } else if (*s == '>') {
                break;
            }
        }
        if (s >= end_ || name_.isEmpty()) return fail(), Token::Error;
        // For <c r="A1"/> the attributes are ` r="A1"` without the slash, and the next call gives
        // the End.
        const bool selfClosing = s[-1] == '/';
        attributes_ = QByteArrayView(nameEnd, (selfClosing ? s - 1 : s) - nameEnd);
        p_ = s + 1;
        pendingEnd_ = selfClosing;
        return Token::Start;
    }
    return Token::Done;
}

QByteArrayView XmlPull::rawAttribute(QByteArrayView wanted) const {
    const char* s = attributes_.data();
    const char* e = s + attributes_.size();
    while (s < e) {
        while (s < e && isSpace(*s)) ++s;
        const char* nameStart = s;
        while (s < e && *s != '=' && !isSpace(*s)) ++s;
        const QByteArrayView qualified(nameStart, s - nameStart);
        while (s < e && isSpace(*s)) ++s;
        // A name with no '=' after it ends the scan, so later attributes are not found.
        if (s >= e || *s != '=') return {};
        ++s;
        while (s < e && isSpace(*s)) ++s;
        if (s >= e || (*s != '"' && *s != '\'')) return {};
        const char quote = *s++;
        const char* valueEnd = static_cast<const char*>(std::memchr(s, quote, size_t(e - s)));
        if (!valueEnd) return {};
        // Namespace declarations are no attributes of the element.
        if (!qualified.startsWith("xmlns") && localName(qualified) == wanted) return QByteArrayView(s, valueEnd - s);
        s = valueEnd + 1;
    }
    return {};
}

QString XmlPull::attribute(QByteArrayView wanted) const {
    QString value;
    // A value whose entities cannot be decoded reads as empty.
    return decode(rawAttribute(wanted), value) ? value : QString();
}

QString XmlPull::text() const {
    if (rawText_) return QString::fromUtf8(text_);
    QString value;
    // A text with a bad entity comes back as its undecoded bytes rather than empty.
    return decode(text_, value) ? value : QString::fromUtf8(text_);
}

}  // namespace fv::spreadsheet::detail
