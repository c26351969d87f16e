#include "app/startup/maintenance.h"

#include "data/schema/ddl.h"
#include "data/schema/upgrade.h"

namespace fv {

void prepareDatabase(Db& db, QTextStream& out) {
    const schema::SchemaReport r = schema::ensureSchema(db);
    switch (r.action) {
    case schema::SchemaAction::Created: out << "已新建数据库，并写入默认数据。\n"; break;
    case schema::SchemaAction::Current: out << "数据库结构已是最新，无需升级。\n"; break;
    case schema::SchemaAction::Upgraded:
        out << QString("数据库已从结构版本 %1 升级到 %2：\n").arg(r.fromVersion).arg(schema::CurrentVersion);
        for (const QString& line : r.changes) out << "  " << line << "\n";
        break;
    }
}

void describeDatabase(Db& db, QTextStream& out) {
    out << "数据库：" << db.describe() << "\n";
    out << "结构版本：" << schema::storedVersion(db) << "\n";
    const QStringList present = db.tables();
    for (const schema::Table& t : schema::catalogue()) {
        const QString name = schema::toQString(t.name);
        if (!present.contains(name, Qt::CaseInsensitive)) {
            out << QString("  %1  （缺少）\n").arg(name, -16);
            continue;
        }
        const qlonglong rows = db.scalar("SELECT COUNT(*) FROM " + name).toLongLong();
        out << QString("  %1 %2\n").arg(name, -16).arg(rows);
    }
}

}  // namespace fv
