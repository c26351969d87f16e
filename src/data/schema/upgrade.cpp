#include "data/schema/upgrade.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "data/defaults.h"
#include "data/money.h"
#include "data/rows.h"
#include "data/schema/ddl.h"
#include "data/sqlite_file.h"
#include "data/text_search.h"

namespace fv::schema {

namespace {

// "VARCHAR(10)", "INT", "MONEY", "BIT", "REAL" → a column description.
Column parseType(const QString& typeText) {
    static const QRegularExpression varchar(R"(^VARCHAR\((\d+)\)$)", QRegularExpression::CaseInsensitiveOption);
    const QString t = typeText.trimmed().toUpper();
    if (const auto m = varchar.match(t); m.hasMatch()) return text("", m.captured(1).toInt());
    if (t == "INT") return integer("");
    if (t == "MONEY") return money("");
    if (t == "BIT") return bit("");
    if (t == "REAL") return real("");
    throw DbError("未知的字段类型：" + typeText);
}

struct Change {
    bool alter = false;
    QString field, type, fill;
};

// "a VARCHAR(2) =是, b INT, alter c VARCHAR(50)" → the changes in their order.
QList<Change> parseChanges(const char* changes) {
    QList<Change> out;
    for (const QString& part : QString::fromUtf8(changes).split(u',', Qt::SkipEmptyParts)) {
        QStringList words = part.trimmed().split(u' ', Qt::SkipEmptyParts);
        Change c;
        if (words.value(0) == "alter") {
            c.alter = true;
            words.removeFirst();
        }
        c.field = words.value(0);
        c.type = words.value(1);
        if (words.size() > 2 && words[2].startsWith(u'=')) c.fill = words[2].mid(1);
        out.append(c);
    }
    return out;
}

QVariant fillValue(const Column& type, const QString& fill) {
    switch (type.type) {
    case Type::Money: {
        const auto m = Money::parse(fill);
        if (!m) throw DbError("无效的金额填充值：" + fill);
        return m->toVariant();
    }
    case Type::Int:
    case Type::Bit: return fill.toInt();
    default: return fill.isNull() ? QString("") : fill;  // a null QString would bind as NULL
    }
}

const ColumnInfo* findColumn(const QList<ColumnInfo>& cols, const QString& name) {
    for (const ColumnInfo& c : cols)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QSet<QString> lowerTableNames(Db& db) {
    QSet<QString> names;
    for (const QString& t : db.tables()) names.insert(t.toLower());
    return names;
}

void stampVersion(Db& db) {
    db.exec("DELETE FROM SVersion");
    insertRow(db, "SVersion",
              {{"theVersion", CurrentVersion},
               {"theDate", QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss")},
               {"theApp", "Florvane"}});
}

}  // namespace

void newTable(Db& db, const QString& table) {
    db.exec("CREATE TABLE " + checkedIdentifier(table) + " (" + db.columnDdl(key()) + ")");
}

bool newField(Db& db, const QString& table, const QString& field, const QString& fill, const QString& typeText) {
    if (findColumn(db.columns(table), field)) return false;
    Column c = parseType(typeText);
    const QByteArray name = field.toUtf8();
    c.name = std::string_view(name.constData(), name.size());
    addColumn(db, table, c);
    // Every existing row gets the fill value; an empty fill leaves numbers at their default 0.
    if (c.type == Type::Text || !fill.isEmpty())
        db.exec("UPDATE " + table + " SET " + field + " = ?", {fillValue(c, fill)});
    return true;
}

bool medField(Db& db, const QString& table, const QString& field, const QString& typeText) {
    const QList<ColumnInfo> cols = db.columns(table);
    const ColumnInfo* existing = findColumn(cols, field);
    if (!existing) return false;
    const Column wanted = parseType(typeText);
    if (wanted.type != Type::Text || existing->width == 0 || existing->width >= wanted.width) return false;
    const QString ddl = db.widenDdl(checkedIdentifier(table), checkedIdentifier(field), wanted.width);
    if (ddl.isEmpty()) return false;
    db.exec(ddl);
    return true;
}

void createSchema(Db& db) {
    for (const Table& t : catalogue()) createTable(db, t);
    for (const Table& t : catalogue()) createIndexes(db, t);
    ensurePersonSearch(db);
}

LaterAdditions addedAfterVersion(int version) {
    LaterAdditions later;
    const int known = LastStepOfVersion[std::clamp(version, 0, CurrentVersion)];
    for (const UpgradeStep& step : upgradeSteps()) {
        if (step.number <= known) continue;
        const QString table = QString::fromUtf8(step.table).toLower();
        if (step.create) later.tables.insert(table);
        for (const Change& c : parseChanges(step.changes))
            if (!c.alter) later.columns.insert(table + "." + c.field.toLower());
    }
    return later;
}

QStringList runUpgradeSteps(Db& db) {
    const QSet<QString> present = lowerTableNames(db);  // read once: later steps see the list as it was
    QStringList done;
    for (const UpgradeStep& step : upgradeSteps()) {
        const QString table = QString::fromUtf8(step.table);
        const bool exists = present.contains(table.toLower());
        if (step.create == exists) continue;
        QStringList made;
        if (step.create) {
            newTable(db, table);
            made << "新建表";
        }
        for (const Change& c : parseChanges(step.changes)) {
            if (c.alter ? medField(db, table, c.field, c.type) : newField(db, table, c.field, c.fill, c.type))
                made << (c.alter ? "加宽 " : "增加 ") + c.field;
        }
        if (step.seed) step.seed(db);
        if (!made.isEmpty()) done << QString("第%1步 %2：%3").arg(step.number).arg(table, made.join("，"));
    }
    return done;
}

QStringList completeSchema(Db& db) {
    const QSet<QString> present = lowerTableNames(db);
    QStringList done;
    for (const Table& t : catalogue()) {
        const QString table = toQString(t.name);
        if (!present.contains(table.toLower())) {
            createTable(db, t);
            done << "新建表 " + table;
        } else {
            const QList<ColumnInfo> cols = db.columns(table);
            for (const Column& c : t.columns) {
                const QString name = toQString(c.name);
                const ColumnInfo* existing = findColumn(cols, name);
                if (!existing) {
                    addColumn(db, table, c);
                    if (c.type == Type::Text) db.exec("UPDATE " + table + " SET " + name + " = ''");
                    done << QString("表 %1 增加字段 %2").arg(table, name);
                } else if (c.type == Type::Text && existing->width > 0 && existing->width < c.width) {
                    const QString ddl = db.widenDdl(table, name, c.width);
                    if (!ddl.isEmpty()) {
                        db.exec(ddl);
                        done << QString("表 %1 加宽字段 %2").arg(table, name);
                    }
                }
            }
        }
        done << createIndexes(db, t);
    }
    done << ensurePersonSearch(db);
    return done;
}

namespace {
// The version record, given the database's table list (0 when there is no record).
int versionIn(Db& db, const QStringList& tables) {
    if (!tables.contains("SVersion", Qt::CaseInsensitive)) return 0;
    return db.scalar("SELECT MAX(theVersion) FROM SVersion").toInt();
}

// Takes the database's write lock for the rest of the open transaction, so that clients starting
// on the same database at once create or upgrade it one after the other. SQLite's outermost
// transaction already holds it (BEGIN IMMEDIATE).
void lockForSchemaChange(Db& db) {
    if (db.engine() == Engine::PostgreSQL) db.exec("SELECT pg_advisory_xact_lock(?)", {SchemaLockKey});
}
}  // namespace

int storedVersion(Db& db) { return versionIn(db, db.tables()); }

SchemaReport ensureSchema(Db& db) {
    SchemaReport report;
    // A current database needs one look at the version record and no lock.
    if (const QStringList tables = db.tables(); !tables.isEmpty()) {
        report.fromVersion = versionIn(db, tables);
        if (report.fromVersion == CurrentVersion) return report;
    }
    // Creating or upgrading a large shop's tables may keep the server busy for minutes.
    const WithoutAnswerLimit patient(db);
    Transaction tx(db);
    lockForSchemaChange(db);
    // Another client may have created or upgraded the database while this one waited for the lock.
    const QStringList tables = db.tables();
    if (tables.isEmpty()) {
        createSchema(db);
        initialiseDatabase(db);
        stampVersion(db);
        tx.commit();
        report.action = SchemaAction::Created;
        return report;
    }
    report.fromVersion = versionIn(db, tables);
    if (report.fromVersion == CurrentVersion) {
        tx.commit();
        return report;
    }
    if (report.fromVersion > CurrentVersion)
        throw DbError(QString("数据库的结构版本（%1）比本程序（%2）新，请使用新版程序打开。")
                          .arg(report.fromVersion).arg(CurrentVersion));
    // Never upgrade a damaged file, and keep a copy of the old one.
    checkIntegrity(db);
    if (db.engine() == Engine::SQLite) report.backupFile = backupSqlite(db, report.fromVersion);
    report.changes = runUpgradeSteps(db);
    report.changes << completeSchema(db);
    stampVersion(db);
    tx.commit();
    report.action = SchemaAction::Upgraded;
    return report;
}

}  // namespace fv::schema
