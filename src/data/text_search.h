// Contains-search: "the column holds the typed text anywhere", as SQL's LIKE '%text%' gives it,
// with '%', '_' and '\' typed by the user matching themselves.
//
// The plain LIKE reads every row. On the person table (BCustom) the search columns CName,
// thePY, CNum, CPhone and CPhoneDigits are indexed, and personsContaining() uses the index where it narrows
// the rows, always keeping the plain LIKE as the final test, so that the rows found are exactly
// the plain LIKE's whatever the index folds or splits:
// - SQLite: an FTS5 trigram index (BCustom_Search) over the five columns, each value followed by
//   two characters no stored text holds, so that every character of a value starts a trigram.
//   A text of three or more characters is looked up as a phrase; one of one or two characters by
//   the index terms it begins (fts5vocab BCustom_SearchTerms), since a trigram index cannot take
//   shorter phrases (and SQLite 3.40's trigram LIKE finds nothing for two Chinese characters).
//   Triggers keep the index in step with every insert, delete and change of those columns, and
//   only those: a consumption's update of the totals leaves it alone.
// - PostgreSQL: GIN indexes of pg_trgm, which the plain LIKE itself uses for a text of three or
//   more characters; where the extension cannot be created the plain LIKE reads every row and one
//   line goes to the log. A trigram index cannot serve a shorter text: a text of one or two
//   characters is looked up by GIN indexes of each column's characters (string_to_array(col,
//   NULL), built-in functions only, so that no function or trigger of the program's own is
//   needed), which give the rows that hold all its characters. Two letters of the initials
//   (thePY) are looked up by B-tree indexes of the letters at each place, in name order.
// A text found more often than PersonSearchMostRows is left to the plain LIKE: the caller's
// statement, read along an index of its order, then finds its first screenful after a few rows.
// Where the matches would crowd together late in the name order (a common surname alone), the
// lookup of names is split at the names beginning with the text (below).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "data/db.h"
#include "data/keyset_pager.h"
#include "data/sql_fragment.h"

namespace fv {

// The LIKE pattern (with ESCAPE '\') that matches the text literally anywhere.
QString containsPattern(const QString& text);

// "(c1 LIKE ? ESCAPE '\' OR c2 LIKE ? ...)": one of the columns holds the text. Any table. The
// initials column thePY, kept in capitals, is matched with the text's ASCII letters in capitals,
// so that typed initials match in either case on both engines.
SqlFragment containsAny(const QStringList& columns, const QString& text);

// The same condition on BCustom rows, through the search index where there is one and it narrows
// the rows (columns outside the indexed four give the plain condition), with the table to read
// them from: "BCustom", or on SQLite "BCustom NOT INDEXED" when the index lists the rows, so that
// they are read by key and sorted rather than looked for along an index's order.
//
// A text of one or two characters in a lookup of names may be split: the names that begin with it
// are one range of the name order, read along the name index, and the other rows, few enough, are
// found through the index; select() reads the two parts merged in name order, so that the first
// screenful comes at once wherever the range lies in that order, however many names begin with
// the text (a common surname). SQLite splits a text found too often for the index, whose rows
// are mostly names beginning with it; PostgreSQL, whose character index of a name leaves its
// first character out, splits every such text, when its name order is by code point (else the
// plain LIKE reads the rows). PostgreSQL also reads two letters of the initials as parts, one per
// place of the letters, each along its index in name order.
struct PersonSearch {
    QString from;
    SqlFragment condition;
    // The rows found as parts that hold no row twice, each readable in name order, which the
    // engine merges into one: a few rows of each give the first screenful at once, wherever the
    // parts' rows lie in that order. Empty: the rows are `condition` over `from`.
    struct Part {
        QString from;
        SqlFragment condition;
    };
    QList<Part> parts;
    bool orderedParts = false;  // PostgreSQL: each part ordered by itself (see partsTable)
    bool throughIndex() const { return !parts.isEmpty() || from != QLatin1String("BCustom"); }
    // "SELECT columns" of the rows `filter` keeps and the search finds, ordered by CName, CID
    // when `ordered` (the lookups' order; without it, the rows in whatever order comes first).
    SqlFragment select(const QString& columns, const SqlFragment& filter, bool ordered = true) const;
    // The same rows as a list read a page at a time in that order (by name, then key); parts are
    // read as one derived table.
    PagedSelect paged(const QString& columns, const SqlFragment& filter) const;

private:
    SqlFragment partsTable(const SqlFragment& filter) const;
    QString partsName() const;  // the name and key of the parts' rows, as partsTable names them
    QString partsKey() const;
};
PersonSearch personsContaining(Db& db, const QStringList& columns, const QString& text);

// The most rows (or, for one or two characters, index terms) a lookup through the index may
// find; a text found more often is left to the caller's scan along an index of its order, which
// then finds its first screenful soon.
inline constexpr int PersonSearchMostRows = 20000;

// Creates the person search index where it is missing, filling it from the rows already there.
// Part of the schema's creation and completion; returns a line per change made.
QStringList ensurePersonSearch(Db& db);
// PostgreSQL: the statements that make the character indexes, one per indexed column.
QStringList characterIndexStatements();
// PostgreSQL: the statements that make the trigram indexes, one per indexed column, with the
// operator class of the pg_trgm extension in extensionSchema.
QStringList trigramIndexStatements(const QString& extensionSchema);
// Removes it again, as a database made before it has none (tests and benchmarks).
void dropPersonSearch(Db& db);
// The schema version whose index first held CPhoneDigits.
inline constexpr int PersonSearchDigitsVersion = 10;
// SQLite: replaces it with the index as databases of earlier versions made it, without
// CPhoneDigits; the restore check accepts that one in their backups, and the schema's completion
// makes it anew.
void createEarlierPersonSearch(Db& db);

}  // namespace fv
