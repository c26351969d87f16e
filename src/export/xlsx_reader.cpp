// The first worksheet of an Office Open XML workbook: the zip archive is read with libminizip,
// its small XML parts with QXmlStreamReader, the two bulky ones (the sheet's cells and the shared
// strings) with the fast XmlPull. The package relationships lead to the workbook, the workbook's
// first <sheet> and its relationships to the sheet's part; the shared strings and the styles
// (which cells carry a date format) are found the same way. The parts read unpack to at most
// kMaxUnpackedBytes together, however large the archive says they are.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QDateTime>
#include <QXmlStreamReader>
#include <cctype>
#include <limits>
#include <optional>
#include <unzip.h>

#include "export/sheet_grid.h"
#include "export/xml_pull.h"

namespace fv::spreadsheet::detail {

namespace {

class Zip {
public:
    explicit Zip(const QString& path) : path_(path), zip_(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Zip() {
        if (zip_) unzClose(zip_);
    }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;
    bool isOpen() const { return zip_ != nullptr; }

    // The part's bytes; no value when the archive has no such part or it cannot be unpacked.
    // Throws SheetError once the parts read so far unpack past the bound (a part's stated size
    // is checked first, and the bytes are counted as they come, whatever it stated).
    std::optional<QByteArray> read(const QString& part) {
        // Part names compare without regard to case.
        if (unzLocateFile(zip_, part.toUtf8().constData(), 2) != UNZ_OK) return std::nullopt;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return std::nullopt;
        if (info.uncompressed_size > quint64(kMaxUnpackedBytes - unpacked_)) failTooLargeUnpacked(path_);
        if (unzOpenCurrentFile(zip_) != UNZ_OK) return std::nullopt;
        QByteArray bytes;
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(zip_, buffer, sizeof buffer)) > 0) {
            unpacked_ += n;
            if (unpacked_ > kMaxUnpackedBytes) {
                unzCloseCurrentFile(zip_);
                failTooLargeUnpacked(path_);
            }
            bytes.append(buffer, n);
        }
        // A CRC mismatch shows at the close.
        if (unzCloseCurrentFile(zip_) != UNZ_OK || n < 0) return std::nullopt;
        return bytes;
    }

private:
    QString path_;
    unzFile zip_;
    qint64 unpacked_ = 0;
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

bool is(QByteArrayView name, const char* wanted) { return name == QByteArrayView(wanted); }

// The texts of a shared string table: each <si> is every <t> in it except the phonetic runs
// (<rPh>). A table of a large sheet is large too: read with the fast reader. A sheet holds no more
// texts than cells: a longer table is refused.
std::optional<QStringList> readSharedStrings(const QString& path, const QByteArray& xml) {
    QStringList strings;
    XmlPull x(xml);
    QString current;
    bool inItem = false, inText = false;
    int skipDepth = 0;
    for (;;) {
        const XmlPull::Token token = x.next();
        if (token == XmlPull::Token::Done) return strings;
        if (token == XmlPull::Token::Error) return std::nullopt;
        if (skipDepth > 0) {
            skipDepth += token == XmlPull::Token::Start ? 1 : token == XmlPull::Token::End ? -1 : 0;
            continue;
        }
        if (token == XmlPull::Token::Start) {
            if (is(x.name(), "si")) {
                inItem = true;
                current.clear();
            } else if (inItem && is(x.name(), "rPh")) {
                skipDepth = 1;
            } else if (inItem && is(x.name(), "t")) {
                inText = true;
            }
        } else if (token == XmlPull::Token::End) {
            if (is(x.name(), "t")) {
                inText = false;
            } else if (is(x.name(), "si")) {
                if (strings.size() >= kMaxCells) failTooManyCells(path);
                strings.append(current);
                inItem = false;
            }
        } else if (inText) {
            current += x.text();
        }
    }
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

// A row number as written ("12"), from 1 up to the largest int; 0 when it is none.
int parseRowNumber(QByteArrayView digits) {
    qint64 r = 0;
    for (const char d : digits) {
        if (!std::isdigit(static_cast<unsigned char>(d))) return 0;
        r = r * 10 + (d - '0');
        if (r > std::numeric_limits<int>::max()) return 0;
    }
    return int(r);
}

// "BC12" → column 54, row 11 (zero-based); false when it is not a cell reference. The indices
// only place the cell: nothing is sized by them.
bool parseCellRef(QByteArrayView ref, int& row, int& column) {
    qsizetype i = 0;
    int c = 0;
    for (; i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i])); ++i) {
        if (i >= 3) return false;
        c = c * 26 + (std::toupper(static_cast<unsigned char>(ref[i])) - 'A' + 1);
    }
    if (i == 0) return false;
    const int r = parseRowNumber(ref.sliced(i));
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

QString valueText(QByteArrayView type, const QString& value, const QString& inlineText, int style,
                  const SheetContext& context) {
    if (type == "s") {
        bool ok = false;
        const int index = value.toInt(&ok);
        return ok && index >= 0 && index < context.shared.size() ? context.shared[index] : QString();
    }
    if (type == "inlineStr") return inlineText;
    if (type == "b") return value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type == "d") return isoDateText(value);
    if (type == "str" || type == "e") return value;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) return value;
    const bool isDate = style >= 0 && size_t(style) < context.dateStyles.size() && context.dateStyles[size_t(style)];
    return isDate ? serialDateText(number, context.date1904) : numberText(number);
}

// The cells of the worksheet part, which holds the whole sheet: read with the fast reader.
void readCells(const QString& path, const QByteArray& xml, const SheetContext& context, SheetGrid& grid) {
    XmlPull x(xml);
    int row = -1, column = -1;
    // The cell being read: its place, type and style, and the texts of its <v> and <is>; whether
    // it is a formula and has a computed value.
    bool inCell = false, inInline = false, formula = false, computed = false;
    int cellRow = 0, cellColumn = 0, style = -1;
    QByteArrayView type;  // points into the part
    QString value, inlineText;
    QString* collecting = nullptr;
    int skipDepth = 0;
    for (;;) {
        const XmlPull::Token token = x.next();
        if (token == XmlPull::Token::Done) break;
        if (token == XmlPull::Token::Error) failNotSpreadsheet(path);
        if (skipDepth > 0) {
            skipDepth += token == XmlPull::Token::Start ? 1 : token == XmlPull::Token::End ? -1 : 0;
            continue;
        }
        if (token == XmlPull::Token::Text) {
            if (collecting) {
                *collecting += x.text();
                if (collecting->size() > kMaxCellLength) failCellTooLong(path, cellRow, cellColumn);
            }
        } else if (token == XmlPull::Token::Start) {
            if (is(x.name(), "row")) {
                const int number = parseRowNumber(x.rawAttribute("r"));
                row = number > 0 ? number - 1 : std::min(row + 1, std::numeric_limits<int>::max() - 1);
                column = -1;
            } else if (is(x.name(), "c")) {
                cellRow = std::max(row, 0);
                cellColumn = std::min(column + 1, std::numeric_limits<int>::max() - 1);
                parseCellRef(x.rawAttribute("r"), cellRow, cellColumn);
                row = cellRow;
                column = cellColumn;
                type = x.rawAttribute("t");
                bool styled = false;
                style = x.rawAttribute("s").toInt(&styled);
                if (!styled) style = -1;
                value.clear();
                inlineText.clear();
                inCell = true;
                formula = computed = false;
            } else if (inCell && is(x.name(), "f")) {
                formula = true;
            } else if (inCell && is(x.name(), "v")) {
                computed = true;
                collecting = &value;
            } else if (inCell && is(x.name(), "is")) {
                inInline = true;
            } else if (inInline && is(x.name(), "t")) {
                collecting = &inlineText;
            } else if (inInline && is(x.name(), "rPh")) {
                skipDepth = 1;
            }
        } else if (is(x.name(), "v") || is(x.name(), "t")) {
            collecting = nullptr;
        } else if (is(x.name(), "is")) {
            inInline = false;
        } else if (is(x.name(), "c") && inCell) {
            if (formula && !computed && type != "inlineStr") grid.setUncomputed(cellRow, cellColumn);
            else grid.set(cellRow, cellColumn, valueText(type, value, inlineText, style, context));
            inCell = false;
        }
    }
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
        const auto xml = zip.read(resolve(workbookPart, *target));
        const auto strings = xml ? readSharedStrings(path, *xml) : std::nullopt;
        if (!strings) failNotSpreadsheet(path);
        context.shared = *strings;
    }
    if (const auto target = targetOfType(workbookRels, u"/styles")) {
        if (const auto xml = zip.read(resolve(workbookPart, *target))) context.dateStyles = readDateStyles(*xml);
    }
    SheetGrid grid(path);
    readCells(path, *sheet, context, grid);
    return grid.take();
}

}  // namespace fv::spreadsheet::detail
