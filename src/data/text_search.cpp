#include "data/text_search.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

namespace fv {

namespace {

// The indexed columns of BCustom, as the index names them.
const QStringList SearchColumns = {"CName", "thePY", "CNum", "CPhone", "CPhoneDigits"};
// Those of the index that databases before the phones' digits made (SQLite).
const QStringList EarlierSearchColumns = {"CName", "thePY", "CNum", "CPhone"};

const QString SearchTable = "BCustom";

// SQLite: the trigram index, its content (the values as indexed, a view over BCustom) and its
// terms with the row, column and place of each.
const QString SearchIndex = "BCustom_Search";
const QString SearchContent = "BCustom_SearchText";
const QString SearchTerms = "BCustom_SearchTerms";
// The terms that begin with a text (its two values).
const QString TermRange = "term >= ? AND term <= ? || char(1114111)";

// PostgreSQL: the GIN indexes of one column, of its trigrams and of its characters.
QString trigramIndexName(const QString& column) { return "ix_bcustom_" + column.toLower() + "_trgm"; }
QString charactersIndexName(const QString& column) { return "ix_bcustom_" + column.toLower() + "_chars"; }
// The column's characters as an array, spelled as pg_dump writes the index's expression (the
// query's spelling of the same expression is what lets the planner use the index). Of a name,
// the characters after the first: the names beginning with a text are a range of the name index,
// and a character common as a surname (the first) would make the index list too many rows.
QString charactersOf(const QString& column) {
    const QString value = "(" + column.toLower() + ")::text";
    return "string_to_array(" + (column == "CName" ? "substr(" + value + ", 2)" : value) + ", NULL::text)";
}

// PostgreSQL: the indexes of the initials' two letters at each place (1, 2, 3), each in the
// lookups' name order, and the one of the rows whose initials are longer than those places reach.
// A person's initials hold a two-letter text at one of the places or, when they are longer, later.
constexpr int InitialsPlaces = 3;
QString initialsIndexName(int place) { return "ix_bcustom_thepy_at" + QString::number(place); }
const QString LongInitialsIndex = "ix_bcustom_thepy_long";
const QString LongInitials = "length(thePY) > " + QString::number(InitialsPlaces + 1);

// A value as the index holds it: followed by two characters no stored text holds (the data layer
// refuses control characters), so that its last character and its last two start a trigram too.
QString indexedValue(const QString& value) { return value + " || char(1, 1)"; }

// The text as the column is searched: the initials column thePY, kept in capitals, with the
// text's ASCII letters in capitals, so that typed initials match in either case on both engines
// (PostgreSQL's LIKE tells case apart, SQLite's does not for ASCII letters).
QString asSearched(const QString& column, const QString& text) {
    // The column may be named with its table ("BHC.thePY").
    if (column.section(u'.', -1).compare("thePY", Qt::CaseInsensitive) != 0) return text;
    QString capitals = text;
    for (QChar& ch : capitals)
        if (ch >= u'a' && ch <= u'z') ch = QChar(ch.unicode() - u'a' + u'A');
    return capitals;
}

// The columns as the index spells them, or empty when one of them is not indexed.
QStringList indexedColumns(const QStringList& columns) {
    QStringList out;
    for (const QString& c : columns) {
        const auto it = std::find_if(SearchColumns.begin(), SearchColumns.end(),
                                     [&](const QString& s) { return s.compare(c, Qt::CaseInsensitive) == 0; });
        if (it == SearchColumns.end()) return {};
        out << *it;
    }
    return out;
}

bool hasSearchIndex(Db& db) {
    return db.schemaFact("person search index", [&] {
        return db.scalar("SELECT 1 FROM sqlite_master WHERE name = ?", {SearchIndex}).isValid();
    });
}

// PostgreSQL: whether the character indexes are there (a database not yet completed lacks them).
bool hasCharacterIndexes(Db& db) {
    return db.schemaFact("person character indexes", [&] {
        return db.scalar("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?",
                         {charactersIndexName(SearchColumns.front())})
            .isValid();
    });
}

// PostgreSQL: whether the initials' indexes are there.
bool hasInitialsIndexes(Db& db) {
    return db.schemaFact("person initials indexes", [&] {
        return db.scalar("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?",
                         {LongInitialsIndex})
            .isValid();
    });
}

// PostgreSQL, a text of two letters in the initials: the rows holding it, one part per place of
// its first occurrence (so that no row is in two parts), each read along its index in name order.
// The initials of related names (a surname's) crowd together in the name order, so that neither
// reading along the name order nor sorting the rows the character index gives is quick; these
// parts are read in order and merged, and only the first rows are read.
QList<PersonSearch::Part> initialsParts(const QString& text) {
    const QString initials = asSearched("thePY", text);
    QList<PersonSearch::Part> parts;
    for (int place = 1; place <= InitialsPlaces; ++place) {
        const QString at = QString::number(place);
        parts << PersonSearch::Part{SearchTable, {"substr(thePY, " + at + ", 2) = ? AND strpos(thePY, ?) = " + at,
                                                  {initials, initials}}};
    }
    parts << PersonSearch::Part{SearchTable, {LongInitials + " AND strpos(thePY, ?) > " + QString::number(InitialsPlaces),
                                              {initials}}};
    return parts;
}

// PostgreSQL: whether the database orders text by code point (collation C, POSIX or C.UTF-8), so
// that the names beginning with a text are one range of the name index.
bool namesInCodePointOrder(Db& db) {
    return db.schemaFact("names in code point order", [&] {
        const QString collation =
            db.scalar("SELECT datcollate FROM pg_database WHERE datname = current_database()").toString();
        return collation == "C" || collation == "POSIX" || collation.startsWith("C.");
    });
}

// Whether the index holds every column of SearchColumns (one made before a column was added
// lacks it).
bool searchIndexIsCurrent(Db& db) {
    return db.scalar("SELECT COUNT(*) FROM pragma_table_info(?)", {SearchIndex}).toInt() == SearchColumns.size();
}

// The text as the trigram index folds it (ASCII letters to lower case), or empty when it holds a
// character whose folding this code does not know to be the index's (a cased letter beyond ASCII).
QString foldedForTerms(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            out += c.toLower();
        } else {
            if (c.isSurrogate() || c.toLower() != c || c.toUpper() != c) return {};
            out += c;
        }
    }
    return out;
}

// FTS5 query: the text as one phrase, in the given columns only.
QString phraseQuery(const QStringList& columns, const QString& text) {
    return "{" + columns.join(' ') + "} : \"" + QString(text).replace("\"", "\"\"") + "\"";
}

// Rows (persons) the index holds the text in, found through the index; nullopt when there are
// more than PersonSearchMostRows of them or the index cannot look the text up.
std::optional<SqlFragment> indexedRows(Db& db, const QStringList& columns, const QString& text) {
    const qsizetype length = text.toUcs4().size();
    if (length >= 3) {
        const QString query = phraseQuery(columns, text);
        const int found = db.scalar("SELECT COUNT(*) FROM (SELECT 1 FROM " + SearchIndex + " WHERE " + SearchIndex +
                                        " MATCH ? LIMIT ?)",
                                    {query, PersonSearchMostRows + 1})
                              .toInt();
        if (found > PersonSearchMostRows) return std::nullopt;
        return SqlFragment{"CID IN (SELECT rowid FROM " + SearchIndex + " WHERE " + SearchIndex + " MATCH ?)", {query}};
    }
    // One or two characters: the terms (trigrams) that begin with them. Counted over every
    // column, so a text common in another column is left to the scan too.
    const QString prefix = foldedForTerms(text);
    if (prefix.isEmpty()) return std::nullopt;
    const int instances = db.scalar("SELECT COUNT(*) FROM (SELECT 1 FROM " + SearchTerms + " WHERE " + TermRange +
                                        " LIMIT ?)",
                                    {prefix, prefix, PersonSearchMostRows + 1})
                              .toInt();
    if (instances > PersonSearchMostRows) return std::nullopt;
    SqlFragment rows{"CID IN (SELECT doc FROM " + SearchTerms + " WHERE " + TermRange + " AND col IN (", {prefix, prefix}};
    rows.sql += QStringList(columns.size(), "?").join(", ") + "))";
    for (const QString& c : columns) rows.values << c;
    return rows;
}

// The least text that sorts after every text beginning with `text` (by code point, as SQLite
// compares), or empty when there is none.
QString afterBeginning(const QString& text) {
    std::u32string points = text.toStdU32String();
    if (points.empty() || points.back() >= 0x10FFFF) return {};
    char32_t& last = points.back();
    last = (last + 1 >= 0xD800 && last + 1 <= 0xDFFF) ? 0xE000 : last + 1;
    return QString::fromStdU32String(points);
}

// The rows holding the text as two parts: the names beginning with it, a range of the name order
// up to `after`, and the others among `rest` (read from `restFrom`), re-checked by `plain`.
QList<PersonSearch::Part> splitAtBeginning(const QString& text, const QString& after, const QString& restFrom,
                                           const SqlFragment& rest, const SqlFragment& plain) {
    // The range holds exactly the names beginning with the text, in the code point order both
    // engines compare by here: it needs no further test.
    PersonSearch::Part others{restFrom, rest};
    others.condition.sql += " AND (CName IS NULL OR CName < ? OR CName >= ?) AND ";
    others.condition.values << text << after;
    others.condition += plain;
    return {{SearchTable, {"CName >= ? AND CName < ?", {text, after}}}, others};
}

// SQLite: a text found too often for the index, in a lookup of names, whose rows are mostly names
// beginning with it (a surname): those are one range of the name order, read along the name
// index, and the others are few enough to be found through the index. nullopt otherwise. Only
// for a text without ASCII letters, which the index and SQLite's LIKE fold: for the others the
// names beginning with the text in another case would fall outside the range.
std::optional<QList<PersonSearch::Part>> beginningSplit(Db& db, const QStringList& columns, const QString& text,
                                                   const SqlFragment& plain) {
    if (!columns.contains("CName") || text.toUcs4().size() > 2) return std::nullopt;
    for (const QChar c : text)
        if (c.unicode() < 0x80 && c.isLetter()) return std::nullopt;
    const QString prefix = foldedForTerms(text), after = afterBeginning(text);
    if (prefix.isEmpty() || after.isEmpty()) return std::nullopt;
    // A name's first term sits at offset 0. The other rows are read here, once: for a surname
    // they are none or few, and the statement then need not go through the terms again.
    const QString beginningTerm = "col = 'CName' AND offset = 0";
    SqlFragment others{"SELECT doc FROM " + SearchTerms + " WHERE " + TermRange + " AND col IN (" +
                           QStringList(columns.size(), "?").join(", ") + ") AND NOT (" + beginningTerm + ")",
                       {prefix, prefix}};
    for (const QString& c : columns) others.values << c;
    QSqlQuery q = db.exec(others.sql, others.values);
    QSet<qint64> rows;
    while (q.next()) {
        rows.insert(q.value(0).toLongLong());
        if (rows.size() > PersonSearchMostRows) return std::nullopt;
    }
    QStringList keys;
    for (const qint64 cid : rows) keys << QString::number(cid);
    const SqlFragment rest{"CID IN (SELECT value FROM json_each(?))", {"[" + keys.join(',') + "]"}};
    return splitAtBeginning(text, after, SearchTable + " NOT INDEXED", rest, plain);
}

// The distinct characters of a text, each its own string (a character beyond the BMP too).
QStringList charactersIn(const QString& text) {
    QStringList out;
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (!out.contains(one)) out << one;
    }
    return out;
}

// PostgreSQL: the rows the character indexes would list for the text, as the server's statistics
// of the indexes estimate them (how often each character is among a column's most common ones),
// so that a text clearly too common (a digit or two in the phones) is not counted row by row.
// Zero when a character is not among the most common ones or the statistics are not there yet.
double estimatedRows(Db& db, const QStringList& columns, const QString& text) {
    QStringList indexes, characters;
    for (const QString& c : columns) {
        indexes << charactersIndexName(c);
        characters << charactersIn(asSearched(c, text));
    }
    characters.removeDuplicates();
    QVariantList values;
    for (const QString& v : indexes + characters) values << v;
    QSqlQuery q = db.exec(
        "SELECT s.tablename, e.elem, f.freq, (SELECT reltuples FROM pg_class WHERE oid = 'bcustom'::regclass) "
        "FROM pg_stats s, unnest(s.most_common_elems::text::text[]) WITH ORDINALITY AS e(elem, i), "
        "unnest(s.most_common_elem_freqs) WITH ORDINALITY AS f(freq, j) "
        "WHERE i = j AND s.schemaname = current_schema() AND s.tablename IN (" +
            QStringList(indexes.size(), "?").join(", ") + ") AND e.elem IN (" +
            QStringList(characters.size(), "?").join(", ") + ")",
        values);
    QHash<QString, double> frequency;  // "index|character"
    double rows = 0;
    while (q.next()) {
        frequency.insert(q.value(0).toString() + "|" + q.value(1).toString(), q.value(2).toDouble());
        rows = q.value(3).toDouble();
    }
    double estimate = 0;
    for (const QString& c : columns) {
        double share = 1;
        for (const QString& ch : charactersIn(asSearched(c, text))) share *= frequency.value(charactersIndexName(c) + "|" + ch);
        estimate += share * rows;
    }
    return estimate;
}

// PostgreSQL, a text of one or two characters: the rows one of whose columns holds all its
// characters (a name: after its first character), through the character indexes; nullopt when
// there are more than PersonSearchMostRows of them. The initials are looked for in capitals,
// as containsAny does.
std::optional<SqlFragment> characterRows(Db& db, const QStringList& columns, const QString& text) {
    SqlFragment rows{"(", {}};
    for (const QString& c : columns) {
        const QStringList characters = charactersIn(asSearched(c, text));
        rows.sql += (rows.values.isEmpty() ? "" : " OR ") + charactersOf(c) + " @> ARRAY[" +
                    QStringList(characters.size(), "CAST(? AS text)").join(", ") + "]";
        for (const QString& ch : characters) rows.values << ch;
    }
    rows.sql += ")";
    if (estimatedRows(db, columns, text) > 2 * PersonSearchMostRows) return std::nullopt;
    const int found = db.scalar("SELECT COUNT(*) FROM (SELECT 1 FROM BCustom WHERE " + rows.sql + " LIMIT ?) AS found",
                                rows.values + QVariantList{PersonSearchMostRows + 1})
                          .toInt();
    if (found > PersonSearchMostRows) return std::nullopt;
    return rows;
}

void dropSqliteSearch(Db& db) {
    for (const char* trigger : {"_Insert", "_Delete", "_Update"}) db.exec("DROP TRIGGER IF EXISTS " + SearchIndex + trigger);
    db.exec("DROP TABLE IF EXISTS " + SearchTerms);
    db.exec("DROP TABLE IF EXISTS " + SearchIndex);
    db.exec("DROP VIEW IF EXISTS " + SearchContent);
}

// The index over the columns, its content view, terms and triggers, filled from the rows there.
void createSqliteSearch(Db& db, const QStringList& searchColumns) {
    QStringList asIndexed = {"CID"};
    QStringList newValues = {"new.CID"}, oldValues = {"old.CID"};
    for (const QString& c : searchColumns) {
        asIndexed << indexedValue(c) + " AS " + c;
        newValues << indexedValue("new." + c);
        oldValues << indexedValue("old." + c);
    }
    const QString columns = searchColumns.join(", ");
    const QString insertNew = "INSERT INTO " + SearchIndex + " (rowid, " + columns + ") VALUES (" +
                              newValues.join(", ") + ");";
    const QString deleteOld = "INSERT INTO " + SearchIndex + " (" + SearchIndex + ", rowid, " + columns +
                              ") VALUES ('delete', " + oldValues.join(", ") + ");";
    db.exec("CREATE VIEW IF NOT EXISTS " + SearchContent + " AS SELECT " + asIndexed.join(", ") + " FROM BCustom");
    db.exec("CREATE VIRTUAL TABLE " + SearchIndex + " USING fts5(" + columns + ", content='" + SearchContent +
            "', content_rowid='CID', tokenize='trigram')");
    db.exec("CREATE VIRTUAL TABLE IF NOT EXISTS " + SearchTerms + " USING fts5vocab(" + SearchIndex + ", 'instance')");
    db.exec("CREATE TRIGGER IF NOT EXISTS " + SearchIndex + "_Insert AFTER INSERT ON BCustom BEGIN " + insertNew + " END");
    db.exec("CREATE TRIGGER IF NOT EXISTS " + SearchIndex + "_Delete AFTER DELETE ON BCustom BEGIN " + deleteOld + " END");
    db.exec("CREATE TRIGGER IF NOT EXISTS " + SearchIndex + "_Update AFTER UPDATE OF " + columns +
            " ON BCustom BEGIN " + deleteOld + " " + insertNew + " END");
    db.exec("INSERT INTO " + SearchIndex + " (" + SearchIndex + ") VALUES ('rebuild')");
}

// Creates the index where it is missing; one lacking a column is made anew.
QStringList ensureSqliteSearch(Db& db) {
    if (hasSearchIndex(db)) {
        if (searchIndexIsCurrent(db)) return {};
        dropSqliteSearch(db);
    }
    createSqliteSearch(db, SearchColumns);
    return {"建立会员查找索引"};
}

// Runs those of the index statements whose index is missing (the name is the statement's third word).
QStringList createMissingIndexes(Db& db, const QStringList& statements) {
    QStringList done;
    for (const QString& statement : statements) {
        const QString name = statement.section(u' ', 2, 2);
        if (db.scalar("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?", {name}).isValid())
            continue;
        db.exec(statement);
        done << "建立会员查找索引 " + name;
    }
    return done;
}

QStringList createTrigramIndexes(Db& db) {
    const QString extensionSchema = "SELECT n.nspname FROM pg_extension e JOIN pg_namespace n "
                                    "ON n.oid = e.extnamespace WHERE e.extname = 'pg_trgm'";
    QVariant schema = db.scalar(extensionSchema);
    if (!schema.isValid()) {
        try {
            Savepoint attempt(db);  // a savepoint: a refusal leaves the outer work intact
            db.exec("CREATE EXTENSION IF NOT EXISTS pg_trgm");
            attempt.release();
        } catch (const DbError& e) {
            logLine("无法建立 pg_trgm，人员查找将逐行读取：" + e.message());
            return {};
        }
        schema = db.scalar(extensionSchema);
    }
    return createMissingIndexes(db, trigramIndexStatements(schema.toString()));
}

}  // namespace

QStringList trigramIndexStatements(const QString& extensionSchema) {
    const QString opclass = "\"" + QString(extensionSchema).replace("\"", "\"\"") + "\".gin_trgm_ops";
    QStringList statements;
    for (const QString& c : SearchColumns)
        statements << "CREATE INDEX " + trigramIndexName(c) + " ON BCustom USING gin (" + c + " " + opclass + ")";
    return statements;
}

QStringList characterIndexStatements() {
    QStringList statements;
    for (const QString& c : SearchColumns)
        statements << "CREATE INDEX " + charactersIndexName(c) + " ON BCustom USING gin (" + charactersOf(c) + ")";
    // Spelled as pg_dump writes them, which a backup's check compares with.
    for (int place = 1; place <= InitialsPlaces; ++place)
        statements << "CREATE INDEX " + initialsIndexName(place) + " ON BCustom USING btree (thetype, substr((thepy)::text, " +
                          QString::number(place) + ", 2), cname, cid) INCLUDE (thedel, thepy)";
    // Last: its presence tells that the initials' indexes are all there.
    statements << "CREATE INDEX " + LongInitialsIndex +
                      " ON BCustom USING btree (thetype, cname, cid) INCLUDE (thedel, thepy) WHERE (length((thepy)::text) > " +
                      QString::number(InitialsPlaces + 1) + ")";
    return statements;
}

QString containsPattern(const QString& text) {
    QString escaped = text;
    escaped.replace("\\", "\\\\").replace("%", "\\%").replace("_", "\\_");
    return "%" + escaped + "%";
}

SqlFragment containsAny(const QStringList& columns, const QString& text) {
    SqlFragment f{"(", {}};
    for (const QString& c : columns) {
        f.sql += (f.values.isEmpty() ? "" : " OR ") + c + " LIKE ? ESCAPE '\\'";
        f.values << containsPattern(asSearched(c, text));
    }
    f.sql += ")";
    return f;
}

namespace {

// PostgreSQL, a text of one or two characters: the parts that find it through the indexes, or
// none when one of the columns needs the plain LIKE (the text is too common there).
QList<PersonSearch::Part> postgresParts(Db& db, const QStringList& indexed, const QString& text) {
    QList<PersonSearch::Part> parts;
    QStringList others = indexed;
    // The other columns' parts leave out the rows the initials' parts hold.
    SqlFragment notInInitials{"1 = 1", {}};
    if (text.toUcs4().size() == 2 && others.contains("thePY") && hasInitialsIndexes(db)) {
        parts = initialsParts(text);
        others.removeAll("thePY");
        if (others.isEmpty()) return parts;
        notInInitials = {"(thePY IS NULL OR strpos(thePY, ?) = 0)", {asSearched("thePY", text)}};
    }
    const std::optional<SqlFragment> rows = characterRows(db, others, text);
    if (!rows) return {};
    SqlFragment plain = containsAny(others, text);
    plain.sql += " AND ";
    plain += notInInitials;
    if (others.contains("CName")) {
        // A name holds the text at its beginning or among its later characters (which the
        // character index holds): always split.
        const QString after = afterBeginning(text);
        if (after.isEmpty() || !namesInCodePointOrder(db)) return {};
        QList<PersonSearch::Part> names = splitAtBeginning(text, after, SearchTable, *rows, plain);
        names.first().condition.sql += " AND ";
        names.first().condition += notInInitials;
        return parts + names;
    }
    // The plain test stays: the index holds the characters, not their order.
    SqlFragment found = *rows;
    found.sql += " AND ";
    found += plain;
    return parts << PersonSearch::Part{SearchTable, found};
}

}  // namespace

PersonSearch personsContaining(Db& db, const QStringList& columns, const QString& text) {
    const QString& table = SearchTable;
    const SqlFragment plain = containsAny(columns, text);
    const QStringList indexed = indexedColumns(columns);
    if (text.isEmpty() || indexed.isEmpty()) return {table, plain, {}, false};
    if (db.engine() == Engine::PostgreSQL) {
        // Three characters or more: the trigram indexes serve the plain LIKE itself.
        if (text.toUcs4().size() >= 3 || !hasCharacterIndexes(db)) return {table, plain, {}, false};
        const QList<PersonSearch::Part> parts = postgresParts(db, indexed, text);
        if (parts.isEmpty()) return {table, plain, {}, false};
        if (parts.size() == 1) return {parts.first().from, parts.first().condition, {}, false};
        return {table, plain, parts, true};
    }
    if (!hasSearchIndex(db)) return {table, plain, {}, false};
    const std::optional<SqlFragment> rows = indexedRows(db, indexed, text);
    if (!rows) {
        if (auto parts = beginningSplit(db, indexed, text, plain)) return {table, plain, *parts, false};
        return {table, plain, {}, false};
    }
    // The plain test stays: the index folds case beyond ASCII and holds the added characters.
    SqlFragment condition{"(", {}};
    condition += *rows;
    condition.sql += " AND ";
    condition += plain;
    condition.sql += ")";
    return {table + " NOT INDEXED", condition, {}, false};
}

// The parts as one table to select from, each part's rows kept by `filter` too.
// - PostgreSQL cannot pull a part that has a condition of its own up into the union, and plans
//   it as if all its rows were read: each part is ordered by itself and reads only the keys and
//   names (from an index that holds them), which lets the server merge the parts in name order,
//   stop after the rows asked for and read only those rows of the table.
// - SQLite merges the parts' rows in order by itself (and takes no part in parentheses).
SqlFragment PersonSearch::partsTable(const SqlFragment& filter) const {
    const QString selected = orderedParts ? "CID AS FoundKey, CName AS FoundName" : "*";
    SqlFragment s{"(", {}};
    for (const Part& part : parts) {
        if (s.sql.size() > 1) s.sql += " UNION ALL ";
        s.sql += QString(orderedParts ? "(" : "") + "SELECT " + selected + " FROM " + part.from + " WHERE ";
        s += filter;
        s.sql += " AND ";
        s += part.condition;
        if (orderedParts) s.sql += " ORDER BY CName, CID)";
    }
    s.sql += orderedParts ? ") AS Found JOIN BCustom ON BCustom.CID = Found.FoundKey" : ") AS BCustom";
    return s;
}

QString PersonSearch::partsName() const { return orderedParts ? "Found.FoundName" : "CName"; }
QString PersonSearch::partsKey() const { return orderedParts ? "Found.FoundKey" : "CID"; }

SqlFragment PersonSearch::select(const QString& columns, const SqlFragment& filter, bool ordered) const {
    SqlFragment s{"SELECT " + columns + " FROM ", {}};
    if (parts.isEmpty()) {
        s.sql += from + " WHERE ";
        s += filter;
        s.sql += " AND ";
        s += condition;
        if (ordered) s.sql += " ORDER BY CName, CID";
        return s;
    }
    s += partsTable(filter);
    if (ordered) s.sql += " ORDER BY " + partsName() + ", " + partsKey();
    return s;
}

PagedSelect PersonSearch::paged(const QString& columns, const SqlFragment& filter) const {
    if (parts.isEmpty()) {
        SqlFragment where = filter;
        where.sql += " AND ";
        return {columns, from, where += condition, orderTerms("CName"), "CID"};
    }
    const SqlFragment rows = partsTable(filter);
    return {columns, rows.sql, {}, orderTerms(partsName()), partsKey(), rows.values};
}

QStringList ensurePersonSearch(Db& db) {
    if (!db.hasTable("BCustom")) return {};
    if (db.engine() == Engine::SQLite) return ensureSqliteSearch(db);
    return createMissingIndexes(db, characterIndexStatements()) + createTrigramIndexes(db);
}

void createEarlierPersonSearch(Db& db) {
    if (db.engine() != Engine::SQLite) return;
    dropSqliteSearch(db);
    createSqliteSearch(db, EarlierSearchColumns);
}

void dropPersonSearch(Db& db) {
    if (db.engine() == Engine::PostgreSQL) {
        for (const QString& c : SearchColumns) {
            db.exec("DROP INDEX IF EXISTS " + trigramIndexName(c));
            db.exec("DROP INDEX IF EXISTS " + charactersIndexName(c));
        }
        for (int place = 1; place <= InitialsPlaces; ++place) db.exec("DROP INDEX IF EXISTS " + initialsIndexName(place));
        db.exec("DROP INDEX IF EXISTS " + LongInitialsIndex);
        return;
    }
    dropSqliteSearch(db);
}

}  // namespace fv
