/*
 * Compares a backup's schema with the program's own. The SQL of each table and object is tokenised
 * into a normalised form (lower-case words, no comments, no IF NOT EXISTS, USING btree or listed
 * schema qualifiers), so that different spellings of the same definition compare equal.
 * SchemaObjects keeps each table's column definitions apart and other objects under "kind name",
 * with original spellings for messages. schemaDifferences then lists extra, changed and missing
 * items, passing over what an older schema version, a tolerated earlier shape or the engine's own
 * rewriting accounts for.
 */
#include "data/schema/schema_objects.h"

#include <QRegularExpression>
#include <optional>

#include "data/schema/schema.h"

namespace fv::schema {

namespace {

// text is what comparisons use: words in lower case, and quoted names folded only where the
// dialect folds them.
struct Token {
    QString text;  // as compared
    QString raw;   // as written (names keep their spelling for messages)
};

// The index past a quoted run that starts at `from` (doubled quotes inside stay part of it).
qsizetype pastQuoted(const QString& sql, qsizetype from, QChar close) {
    // Starts just past the opening quote. A doubled closing quote is part of the run, except for
    // ']', so 'it''s' stays one token. An unterminated run ends at the end of the text.
    qsizetype i = from + 1;
    while (i < sql.size()) {
        if (sql[i] == close) {
            if (close != u']' && i + 1 < sql.size() && sql[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

// '$' counts as a word character, so a word such as a$b stays one token.
bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Whitespace and comments are dropped. String literals are kept verbatim, quoted names lose their
// quotes, and bare words are lower-cased. Every other character is a token of its own, so
// varchar(20) gives varchar, (, 20, ).
QList<Token> rawTokens(const QString& sql, const SqlDialect& dialect) {
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (sql.mid(i, 2) == "--") {
            const qsizetype end = sql.indexOf(u'\n', i);
            // A line comment with no newline after it, like an unclosed block comment, runs to the
            // end of the text.
            i = end < 0 ? sql.size() : end + 1;
        } else if (sql.mid(i, 2) == "/*") {
            const qsizetype end = sql.indexOf("*/", i + 2);
            i = end < 0 ? sql.size() : end + 2;
        } else if (c == u'\'') {
            const qsizetype end = pastQuoted(sql, i, c);
            tokens.append({sql.mid(i, end - i), sql.mid(i, end - i)});
            i = end;
        } else if (c == u'"' || (dialect.foldQuotedNames && (c == u'`' || c == u'['))) {  // SQLite's quotes too
            const QChar close = c == u'[' ? QChar(u']') : c;
            const qsizetype end = pastQuoted(sql, i, close);
            QString name = sql.mid(i + 1, end - i - 2);
            // Undoes doubled quotes inside a quoted name, so "a""b" becomes a"b. Brackets have no
            // such escape.
            if (close != u']') name.replace(QString(2, close), QString(close));
            tokens.append({dialect.foldQuotedNames ? name.toLower() : name, name});
            i = end;
        } else if (isWordCharacter(c)) {
            qsizetype end = i;
            while (end < sql.size() && isWordCharacter(sql[end])) ++end;
            const QString word = sql.mid(i, end - i);
            tokens.append({word.toLower(), word});
            i = end;
        } else {
            tokens.append({QString(c), QString(c)});
            ++i;
        }
    }
    return tokens;
}

// Compares the folded text, and is false when fewer tokens remain than words.
bool startsWith(const QList<Token>& tokens, qsizetype at, const QStringList& words) {
    if (at + words.size() > tokens.size()) return false;
    for (qsizetype k = 0; k < words.size(); ++k)
        if (tokens[at + k].text != words[k]) return false;
    return true;
}

// For example, "CREATE INDEX IF NOT EXISTS ix ON public.t USING btree (a);", with public among the
// dialect's schemas, becomes create index ix on t ( a ). The trailing semicolon is dropped as
// well.
QList<Token> tokensOf(const QString& sql, const SqlDialect& dialect) {
    const QList<Token> in = rawTokens(sql, dialect);
    QList<Token> out;
    for (qsizetype i = 0; i < in.size();) {
        if (startsWith(in, i, {"if", "not", "exists"})) {
            i += 3;
        } else if (startsWith(in, i, {"using", "btree"})) {
            i += 2;
        } else if (startsWith(in, i, {"character", "varying"})) {
            out.append(Token{"varchar", "varchar"});
            i += 2;
        } else if (i + 1 < in.size() && in[i + 1].text == "." &&
                   (dialect.schemas.contains(in[i].raw) ||
                    (i + 2 < in.size() && in[i + 2].text == "gin_trgm_ops"))) {
            i += 2;  // a schema qualifying a name (the operator class's is wherever the extension lives)
        } else {
            out.append(in[i++]);
        }
    }
    if (!out.isEmpty() && out.last().text == ";") out.removeLast();
    return out;
}

// Tokens in [from, to) are joined with single spaces, and to < 0 means the end. Normalised text
// therefore has spaces around every punctuation mark, as in varchar ( 20 ).
QString joined(const QList<Token>& tokens, qsizetype from = 0, qsizetype to = -1) {
    QStringList texts;
    for (qsizetype i = from; i < (to < 0 ? tokens.size() : to); ++i) texts << tokens[i].text;
    return texts.join(u' ');
}

// Leading words that mark an item of the parenthesised list as a table constraint rather than a
// column.
const QStringList TableConstraintWords = {"constraint", "primary", "unique", "check", "foreign"};

// The column list of "create table <name> ( ... ) <rest>": (name, definition) per column in their
// order, and the table constraints and the rest joined; nullopt for any other statement.
struct TableShape {
    QList<std::pair<Token, QString>> columns;
    QString rest;
};
// Needs create table, a single name token, then "(". A schema-qualified name that survives
// normalisation therefore gives nullopt. Nested parentheses raise depth before the split check and
// lower it after, so commas inside numeric ( 10 , 2 ) do not split. For example, create table t (
// id integer , name varchar ( 20 ) , primary key ( id ) ) without rowid gives columns (id,
// integer) and (name, varchar ( 20 )), and the rest "primary key ( id ) , without rowid".
std::optional<TableShape> tableShape(const QList<Token>& t) {
    if (!startsWith(t, 0, {"create", "table"}) || t.size() < 5 || t[3].text != "(") return std::nullopt;
    TableShape shape;
    QStringList rest;
    qsizetype start = 4;
    int depth = 0;
    for (qsizetype i = 4; i < t.size(); ++i) {
        const QString& x = t[i].text;
        if (x == "(") ++depth;
        if (depth == 0 && (x == "," || x == ")")) {
            // An empty item, as in ( ) or , , , makes the statement unreadable as a table shape.
            if (start == i) return std::nullopt;
            if (TableConstraintWords.contains(t[start].text)) rest << joined(t, start, i);
            else shape.columns.append({t[start], joined(t, start + 1, i)});
            start = i + 1;
            if (x == ")") {
                if (i + 1 < t.size()) rest << joined(t, i + 1);
                shape.rest = rest.join(" , ");
                return shape;
            }
        }
        if (x == ")") --depth;
    }
    // No closing parenthesis at depth 0 gives nullopt.
    return std::nullopt;
}

// Two definitions of a column agree; a narrower text column is this program's own too (SQLite
// never widens a column, and the upgrade widens it on PostgreSQL).
bool sameColumn(const QString& wanted, const QString& found) {
    if (wanted == found) return true;
    // For example, wanted varchar ( 40 ) not null and found varchar ( 20 ) not null agree. A found
    // column wider than wanted does not, and neither does any difference after the width.
    static const QRegularExpression text(R"(^varchar \( (\d+) \)(.*)$)");
    const auto w = text.match(wanted), f = text.match(found);
    return w.hasMatch() && f.hasMatch() && w.captured(2) == f.captured(2) &&
           f.captured(1).toInt() <= w.captured(1).toInt();
}

// A unique index that rows of an older database repeat is made a plain one (createIndexes).
bool sameObject(const QString& wanted, const QString& found) {
    // "create unique index " is 20 characters, so mid(20) is the name and the rest, which must
    // follow "create index " exactly.
    return wanted == found ||
           (wanted.startsWith("create unique index ") && found == "create index " + wanted.mid(20));
}

}  // namespace

QStringList normalisedTokens(const QString& sql, const SqlDialect& dialect) {
    QStringList out;
    for (const Token& t : tokensOf(sql, dialect)) out << t.text;
    return out;
}

QString normalisedSql(const QString& sql, const SqlDialect& dialect) { return joined(tokensOf(sql, dialect)); }

QString kindWord(const QString& kind) {
    static const QHash<QString, QString> words = {
        {"table", "表"},         {"index", "索引"},    {"trigger", "触发器"}, {"view", "视图"},
        {"function", "函数"},    {"procedure", "过程"}, {"sequence", "序列"}, {"constraint", "约束"},
        {"extension", "扩展"},   {"schema", "模式"},    {"rule", "规则"},     {"type", "类型"},
        {"aggregate", "聚合函数"}, {"materialized view", "物化视图"}};
    return words.value(kind.toLower(), kind);
}

// The "" entry holds the constraints and options, or the whole normalised statement when it is not
// a plain create table. spelling keeps the original table and column names for messages.
void SchemaObjects::addTable(const QString& name, const QString& sql, const SqlDialect& dialect) {
    const QString table = dialect.foldQuotedNames ? name.toLower() : name;
    const QList<Token> tokens = tokensOf(sql, dialect);
    spelling.insert(table, name);
    QMap<QString, QString>& columns = tables[table];
    const std::optional<TableShape> shape = tableShape(tokens);
    if (!shape) {
        columns.insert("", joined(tokens));
        return;
    }
    columns.insert("", shape->rest);
    for (const auto& [column, definition] : shape->columns) {
        columns.insert(column.text, definition);
        spelling.insert(table + "." + column.text, name + "." + column.raw);
    }
}

void SchemaObjects::addObject(const QString& kind, const QString& name, const QString& table, const QString& sql,
                              const SqlDialect& dialect) {
    // The key has the form "kind name", for example "index ix_orders_no", with the name folded
    // where the dialect folds names.
    const QString key = kind + " " + (dialect.foldQuotedNames ? name.toLower() : name);
    others.insert(key, normalisedSql(sql, dialect));
    spelling.insert(key, kindWord(kind) + " " + name);
    // Recording the table lets schemaDifferences pass over an object whose table the backup lacks.
    if (!table.isEmpty()) tableOf.insert(key, dialect.foldQuotedNames ? table.toLower() : table);
}

// Lines come in three groups: extra, then changed, then missing.
QStringList schemaDifferences(const SchemaReference& reference, const SchemaObjects& backup) {
    const SchemaObjects& ours = reference.current;
    const bool older = reference.version < CurrentVersion;
    // Falls back to the key itself when no spelling was recorded.
    const auto named = [](const SchemaObjects& o, const QString& key) { return o.spelling.value(key, key); };
    QStringList extra, changed, missing;

    for (auto table = backup.tables.cbegin(); table != backup.tables.cend(); ++table) {
        const auto own = ours.tables.constFind(table.key());
        if (own == ours.tables.cend()) {
            extra << "表 " + named(backup, table.key());
            continue;
        }
        for (auto column = table->cbegin(); column != table->cend(); ++column) {
            const QString key = table.key() + "." + column.key();
            const auto wanted = own->constFind(column.key());
            // The "" entry (constraints and options) must match exactly, with no width tolerance.
            if (column.key().isEmpty()) {
                if (column.value() != own->value("")) changed << QString("表 %1 的约束或选项").arg(named(backup, table.key()));
            } else if (wanted == own->cend()) {
                extra << "字段 " + named(backup, key);
            } else if (!sameColumn(*wanted, column.value())) {
                changed << "字段 " + named(backup, key);
            }
        }
        for (auto column = own->cbegin(); column != own->cend(); ++column) {
            const QString key = table.key() + "." + column.key();
            if (column.key().isEmpty() || table->contains(column.key())) continue;
            // When the reference is older, columns and tables added by later versions are not
            // reported missing.
            if (older && (reference.laterColumns.contains(key) || reference.laterTables.contains(table.key()))) continue;
            missing << "字段 " + named(ours, key);
        }
    }
    for (auto table = ours.tables.cbegin(); table != ours.tables.cend(); ++table)
        if (!backup.tables.contains(table.key()) && !(older && reference.laterTables.contains(table.key())))
            missing << "表 " + named(ours, table.key());

    for (auto object = backup.others.cbegin(); object != backup.others.cend(); ++object) {
        const auto own = ours.others.constFind(object.key());
        const auto earlier = reference.tolerated.constFind(object.key());
        // An object matching a tolerated earlier shape exactly is accepted, whether ours differs
        // from it or lacks it.
        const bool earlierShape = earlier != reference.tolerated.cend() && *earlier == *object;
        // Objects the engine writes in its own form need only exist on our side. Otherwise, an
        // object known to ours or to tolerated is reported as changed, and anything else as extra.
        if (earlierShape || (own != ours.others.cend() &&
                             (sameObject(*own, *object) || reference.engineWritten.contains(object.key()))))
            continue;
        (own != ours.others.cend() || earlier != reference.tolerated.cend() ? changed : extra)
            << named(backup, object.key());
    }
    QSet<QString> optional;
    // A group is optional only when the backup has none of its members. If the backup has one, the
    // rest are expected. For example, with group {a, b}, a backup holding only a is missing b.
    for (const QSet<QString>& group : reference.optionalGroups) {
        bool any = false;
        for (const QString& key : group) any = any || backup.others.contains(key);
        if (!any) optional.unite(group);
    }
    for (auto object = ours.others.cbegin(); object != ours.others.cend(); ++object) {
        if (backup.others.contains(object.key()) || optional.contains(object.key())) continue;
        // The objects of a table the backup lacks go with it.
        if (const QString table = ours.tableOf.value(object.key()); !table.isEmpty() && !backup.tables.contains(table))
            continue;
        // An older version's indexes differ; the upgrade makes the current ones.
        if (older && object.key().startsWith("index ")) continue;
        missing << named(ours, object.key());
    }

    QStringList lines;
    for (const QString& name : extra) lines << "多出 " + name;
    for (const QString& name : changed) lines << name + " 与本程序的不同";
    for (const QString& name : missing) lines << "缺少 " + name;
    return lines;
}

}  // namespace fv::schema
