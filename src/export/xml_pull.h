// A small pull reader for the worksheet part of an .xlsx, which holds every cell of the sheet and
// can be tens of megabytes: Qt's XML reader takes seconds over that much, this one a fraction of
// it. It knows just what machine-written part XML uses: elements (their prefixes dropped),
// attributes in single or double quotes, text with the five named entities and character
// references, CDATA sections; comments, processing instructions and the declaration are skipped.
// A document type declaration, or anything malformed, is refused.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace fv::spreadsheet::detail {

class XmlPull {
public:
    enum class Token { Start, End, Text, Done, Error };

    explicit XmlPull(const QByteArray& xml) : p_(xml.constData()), end_(xml.constData() + xml.size()) {}

    // The next token. A self-closing element gives Start, then End.
    Token next();
    // Local name of the current Start or End.
    QByteArrayView name() const { return name_; }
    // An attribute of the current Start (by local name), decoded; '' when it has none.
    QString attribute(QByteArrayView localName) const;
    // The same as written, entities not decoded: for values that hold none (cell references,
    // numbers, type codes), read without making a text of them.
    QByteArrayView rawAttribute(QByteArrayView localName) const;
    // The decoded text of the current Text token (a text may come as several tokens).
    QString text() const;

private:
    static QByteArrayView localName(QByteArrayView qualified);
    static bool decode(QByteArrayView raw, QString& out);
    bool fail();

    const char* p_;
    const char* end_;
    QByteArrayView name_;
    QByteArrayView attributes_;  // the Start tag after its name
    QByteArrayView text_;
    bool rawText_ = false;  // CDATA: no entities
    bool pendingEnd_ = false;
};

}  // namespace fv::spreadsheet::detail
