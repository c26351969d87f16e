// The first worksheet of an Office Open XML workbook: the zip archive is read with libminizip,
// its XML parts with QXmlStreamReader. The package relationships lead to the workbook, the
// workbook's first <sheet> and its relationships to the sheet's part; the shared strings and the
// styles (which cells carry a date format) are found the same way.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QDateTime>
#include <QXmlStreamReader>
#include <optional>
#include <unzip.h>

#include "export/sheet_grid.h"

namespace fv::spreadsheet::detail {

namespace {

class Zip {
public:
    explicit Zip(const QString& path) : zip_(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Zip() {
        if (zip_) unzClose(zip_);
    }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;
    bool isOpen() const { return zip_ != nullptr; }

    // The part's bytes; no value when the archive has no such part or it cannot be unpacked.
    std::optional<QByteArray> read(const QString& part) {
        // Part names compare without regard to case.
        if (unzLocateFile(zip_, part.toUtf8().constData(), 2) != UNZ_OK) return std::nullopt;
        if (unzOpenCurrentFile(zip_) != UNZ_OK) return std::nullopt;
        QByteArray bytes;
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(zip_, buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
        // A CRC mismatch shows at the close.
        if (unzCloseCurrentFile(zip_) != UNZ_OK || n < 0) return std::nullopt;
        return bytes;
    }

private:
    unzFile zip_;
};

struct Relationship {
    QString type, target;
};

QString folderOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relationship target as a part name: absolute ("/xl/x.xml") or relative to the source's folder.
QString resolve(const QString& sourcePart, const QString& target) {
    if (target.startsWith(u'/')) return target.mid(1);
    return QDir::cleanPath(folderOf(sourcePart) + target);
}

QString relsPartOf(const QString& part) { return folderOf(part) + "_rels/" + part.mid(folderOf(part).size()) + ".rels"; }

QHash<QString, Relationship> readRelationships(const QByteArray& xml) {
    QHash<QString, Relationship> rels;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"Relationship") {
            const auto a = r.attributes();
            rels.insert(a.value("Id").toString(), {a.value("Type").toString(), a.value("Target").toString()});
        }
    }
    return rels;
}

std::optional<QString> targetOfType(const QHash<QString, Relationship>& rels, QStringView typeSuffix) {
    for (const Relationship& rel : rels)
        if (rel.type.endsWith(typeSuffix)) return rel.target;
    return std::nullopt;
}

// The text of a shared or inline string: every <t> of it except the phonetic runs (<rPh>).
QString richText(QXmlStreamReader& r) {
    const QString element = r.name().toString();
    QString text;
    while (r.readNext() != QXmlStreamReader::Invalid && !r.atEnd()) {
        if (r.isEndElement() && r.name() == element) break;
        if (!r.isStartElement()) continue;
        if (r.name() == u"rPh") r.skipCurrentElement();
        else if (r.name() == u"t") text += r.readElementText();
    }
    return text;
}

QStringList readSharedStrings(const QByteArray& xml) {
    QStringList strings;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"si") strings.append(richText(r));
    }
    return strings;
}

// Built-in number formats that show a date or a time (the ones from 27 on are the East Asian
// date formats).
bool isBuiltinDateFormat(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A custom format code shows a date or time when, outside quoted texts, escapes and [..]
// sections, it has a year, month, day, hour or second part.
bool isDateFormatCode(const QString& code) {
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i);
            if (end < 0) return false;
            i = end;
        } else if (QStringLiteral("ymdhsYMDHS").contains(c)) {
            return true;
        }
    }
    return false;
}

// For each cell style (the "s" attribute of a cell), whether it shows a date.
std::vector<bool> readDateStyles(const QByteArray& xml) {
    QHash<int, bool> customIsDate;
    std::vector<bool> styles;
    QXmlStreamReader r(xml);
    bool inCellXfs = false;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::EndElement && r.name() == u"cellXfs") inCellXfs = false;
        if (token != QXmlStreamReader::StartElement) continue;
        const auto a = r.attributes();
        if (r.name() == u"numFmt") {
            customIsDate.insert(a.value("numFmtId").toInt(), isDateFormatCode(a.value("formatCode").toString()));
        } else if (r.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (inCellXfs && r.name() == u"xf") {
            const int id = a.value("numFmtId").toInt();
            styles.push_back(customIsDate.contains(id) ? customIsDate.value(id) : isBuiltinDateFormat(id));
        }
    }
    return styles;
}

// "BC12" → column 54, row 11 (zero-based); false when it is not a cell reference.
bool parseCellRef(QStringView ref, int& row, int& column) {
    qsizetype i = 0;
    int c = 0, r = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i) {
        const char16_t u = ref[i].toUpper().unicode();
        if (u < u'A' || u > u'Z' || i >= 3) return false;
        c = c * 26 + (u - u'A' + 1);
    }
    if (i == 0 || i == ref.size()) return false;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit() || r > 10000000) return false;
        r = r * 10 + (ref[i].unicode() - u'0');
    }
    if (r == 0) return false;
    row = r - 1;
    column = c - 1;
    return true;
}

struct SheetContext {
    QStringList shared;
    std::vector<bool> dateStyles;
    bool date1904 = false;
};

QString isoDateText(const QString& value) {
    const QDateTime at = QDateTime::fromString(value, Qt::ISODate);
    if (!at.isValid()) return value;
    if (at.time() == QTime(0, 0)) return at.date().toString(Qt::ISODate);
    return at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString valueText(const QString& type, const QString& value, const QString& inlineText, int style,
                  const SheetContext& context) {
    if (type == u"s") {
        bool ok = false;
        const int index = value.toInt(&ok);
        return ok && index >= 0 && index < context.shared.size() ? context.shared[index] : QString();
    }
    if (type == u"inlineStr") return inlineText;
    if (type == u"b") return value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type == u"d") return isoDateText(value);
    if (type == u"str" || type == u"e") return value;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) return value;
    const bool isDate = style >= 0 && size_t(style) < context.dateStyles.size() && context.dateStyles[size_t(style)];
    return isDate ? serialDateText(number, context.date1904) : numberText(number);
}

void readCells(const QString& path, const QByteArray& xml, const SheetContext& context, SheetGrid& grid) {
    QXmlStreamReader r(xml);
    int row = -1, column = -1;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        if (r.name() == u"row") {
            bool ok = false;
            const int number = r.attributes().value("r").toInt(&ok);
            row = ok && number > 0 ? number - 1 : row + 1;
            column = -1;
        } else if (r.name() == u"c") {
            const auto a = r.attributes();
            int cellRow = row, cellColumn = column + 1;
            if (!parseCellRef(a.value("r"), cellRow, cellColumn)) cellRow = std::max(row, 0);
            row = cellRow;
            column = cellColumn;
            const QString type = a.value("t").toString();
            bool styled = false;
            const int style = a.value("s").toInt(&styled);
            QString value, inlineText;
            while (r.readNextStartElement()) {
                if (r.name() == u"v") value = r.readElementText();
                else if (r.name() == u"is") inlineText = richText(r);
                else r.skipCurrentElement();
            }
            grid.set(cellRow, cellColumn, valueText(type, value, inlineText, styled ? style : -1, context));
        }
    }
    if (r.hasError()) failNotSpreadsheet(path);
}

}  // namespace

SheetTable readXlsx(const QString& path) {
    Zip zip(path);
    if (!zip.isOpen()) failNotSpreadsheet(path);
    const auto packageRels = zip.read("_rels/.rels");
    if (!packageRels) failNotSpreadsheet(path);
    const auto workbookTarget = targetOfType(readRelationships(*packageRels), u"/officeDocument");
    if (!workbookTarget) failNotSpreadsheet(path);
    const QString workbookPart = resolve({}, *workbookTarget);
    const auto workbook = zip.read(workbookPart);
    if (!workbook) failNotSpreadsheet(path);

    SheetContext context;
    QString firstSheetId;
    QXmlStreamReader r(*workbook);
    while (!r.atEnd() && firstSheetId.isEmpty()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        if (r.name() == u"workbookPr") {
            const QStringView date1904 = r.attributes().value("date1904");
            context.date1904 = date1904 == u"1" || date1904 == u"true";
        } else if (r.name() == u"sheet") {
            // r:id, whichever namespace prefix the writer chose.
            for (const QXmlStreamAttribute& attribute : r.attributes())
                if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty()) firstSheetId = attribute.value().toString();
        }
    }
    if (firstSheetId.isEmpty()) failNoWorksheet(path);

    const auto workbookRels = readRelationships(zip.read(relsPartOf(workbookPart)).value_or(QByteArray()));
    if (!workbookRels.contains(firstSheetId)) failNoWorksheet(path);
    const auto sheet = zip.read(resolve(workbookPart, workbookRels.value(firstSheetId).target));
    if (!sheet) failNoWorksheet(path);
    if (const auto target = targetOfType(workbookRels, u"/sharedStrings")) {
        if (const auto xml = zip.read(resolve(workbookPart, *target))) context.shared = readSharedStrings(*xml);
    }
    if (const auto target = targetOfType(workbookRels, u"/styles")) {
        if (const auto xml = zip.read(resolve(workbookPart, *target))) context.dateStyles = readDateStyles(*xml);
    }
    SheetGrid grid;
    readCells(path, *sheet, context, grid);
    return grid.take();
}

}  // namespace fv::spreadsheet::detail
