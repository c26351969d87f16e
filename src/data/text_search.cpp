#include "data/text_search.h"

#include <algorithm>
#include <optional>

namespace fv {

namespace {

// The indexed columns of BCustom, as the index names them.
const QStringList SearchColumns = {"CName", "thePY", "CNum", "CPhone", "CPhoneDigits"};
// Those of the index that databases before the phones' digits made (SQLite).
const QStringList EarlierSearchColumns = {"CName", "thePY", "CNum", "CPhone"};

// SQLite: the trigram index, its content (the values as indexed, a view over BCustom) and its
// terms with the row, column and place of each.
const QString SearchIndex = "BCustom_Search";
const QString SearchContent = "BCustom_SearchText";
const QString SearchTerms = "BCustom_SearchTerms";

// PostgreSQL: the GIN index of one column.
QString trigramIndexName(const QString& column) { return "ix_bcustom_" + column.toLower() + "_trgm"; }

// A value as the index holds it: followed by two characters no stored text holds (the data layer
// refuses control characters), so that its last character and its last two start a trigram too.
QString indexedValue(const QString& value) { return value + " || char(1, 1)"; }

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
    const QString termRange = "term >= ? AND term <= ? || char(1114111)";
    const int instances = db.scalar("SELECT COUNT(*) FROM (SELECT 1 FROM " + SearchTerms + " WHERE " + termRange +
                                        " LIMIT ?)",
                                    {prefix, prefix, PersonSearchMostRows + 1})
                              .toInt();
    if (instances > PersonSearchMostRows) return std::nullopt;
    SqlFragment rows{"CID IN (SELECT doc FROM " + SearchTerms + " WHERE " + termRange + " AND col IN (", {prefix, prefix}};
    QStringList marks;
    for (const QString& c : columns) {
        marks << "?";
        rows.values << c;
    }
    rows.sql += marks.join(", ") + "))";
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
    const QStringList statements = trigramIndexStatements(schema.toString());
    QStringList done;
    for (qsizetype i = 0; i < SearchColumns.size(); ++i) {
        if (db.scalar("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?",
                      {trigramIndexName(SearchColumns[i])})
                .isValid())
            continue;
        db.exec(statements[i]);
        done << "建立会员查找索引 " + SearchColumns[i];
    }
    return done;
}

}  // namespace

QStringList trigramIndexStatements(const QString& extensionSchema) {
    const QString opclass = "\"" + QString(extensionSchema).replace("\"", "\"\"") + "\".gin_trgm_ops";
    QStringList statements;
    for (const QString& c : SearchColumns)
        statements << "CREATE INDEX " + trigramIndexName(c) + " ON BCustom USING gin (" + c + " " + opclass + ")";
    return statements;
}

QString containsPattern(const QString& text) {
    QString escaped = text;
    escaped.replace("\\", "\\\\").replace("%", "\\%").replace("_", "\\_");
    return "%" + escaped + "%";
}

SqlFragment containsAny(const QStringList& columns, const QString& text) {
    SqlFragment f{"(", {}};
    // Initials are kept in capitals: typed in small letters they match too, on PostgreSQL (whose
    // LIKE tells case apart) as on SQLite (whose LIKE does not, for ASCII letters).
    QString capitals = text;
    for (QChar& ch : capitals)
        if (ch >= u'a' && ch <= u'z') ch = QChar(ch.unicode() - u'a' + u'A');
    for (const QString& c : columns) {
        const bool initials = c.compare("thePY", Qt::CaseInsensitive) == 0;
        f.sql += (f.values.isEmpty() ? "" : " OR ") + c + " LIKE ? ESCAPE '\\'";
        f.values << containsPattern(initials ? capitals : text);
    }
    f.sql += ")";
    return f;
}

PersonSearch personsContaining(Db& db, const QStringList& columns, const QString& text) {
    const QString table = "BCustom";
    const SqlFragment plain = containsAny(columns, text);
    const QStringList indexed = indexedColumns(columns);
    if (text.isEmpty() || indexed.isEmpty() || db.engine() != Engine::SQLite || !hasSearchIndex(db))
        return {table, plain};
    std::optional<SqlFragment> rows = indexedRows(db, indexed, text);
    if (!rows) return {table, plain};
    // The plain test stays: the index folds case beyond ASCII and holds the added characters.
    SqlFragment condition{"(", {}};
    condition += *rows;
    condition.sql += " AND ";
    condition += plain;
    condition.sql += ")";
    return {table + " NOT INDEXED", condition};
}

QStringList ensurePersonSearch(Db& db) {
    if (!db.hasTable("BCustom")) return {};
    return db.engine() == Engine::SQLite ? ensureSqliteSearch(db) : createTrigramIndexes(db);
}

void createEarlierPersonSearch(Db& db) {
    if (db.engine() != Engine::SQLite) return;
    dropSqliteSearch(db);
    createSqliteSearch(db, EarlierSearchColumns);
}

void dropPersonSearch(Db& db) {
    if (db.engine() == Engine::PostgreSQL) {
        for (const QString& c : SearchColumns) db.exec("DROP INDEX IF EXISTS " + trigramIndexName(c));
        return;
    }
    dropSqliteSearch(db);
}

}  // namespace fv
