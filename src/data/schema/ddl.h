// Schema statements generated from the table descriptions, for the engine of a connection.
#pragma once

#include <QString>
#include <QStringList>

#include "data/db.h"
#include "data/schema/schema.h"

namespace fv::schema {

QString toQString(std::string_view s);

// Throws unless the name is a plain SQL identifier (letters, digits, underscore).
const QString& checkedIdentifier(const QString& name);

void createTable(Db& db, const Table& t);
// "CREATE [UNIQUE] INDEX IF NOT EXISTS ix_<table>_<columns> ON <table> (<columns>)", the name in
// lower case.
QString indexDdl(const QString& table, const Index& ix, bool unique);
void addColumn(Db& db, const QString& table, const Column& c);

// Creates the table's indexes that are missing. A unique index that existing rows violate
// (an older database may hold repeated numbers) is created as a plain index instead and the
// problem is returned as a warning line.
QStringList createIndexes(Db& db, const Table& t);

}  // namespace fv::schema
