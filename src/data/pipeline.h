// Several statements sent to a PostgreSQL server in one round trip (libpq's pipeline mode), on the
// connection that Qt's driver holds. Values are bound parameters ("?" in the text becomes $n);
// the connection must be idle, and is idle again on return.
#pragma once

#include <QList>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <optional>

struct pg_conn;

namespace fv::pipeline {

struct Statement {
    QString sql;
    QVariantList values;
};

// A statement's answer: the rows it returned (values typed as the Qt driver types them) and the
// rows it changed.
struct Answer {
    QList<QVariantList> rows;
    int changed = 0;
};

// The first statement the server refused (the ones after it were not run), with its error.
struct Refusal {
    qsizetype index = 0;
    QSqlError error;
};

// Sends `statements` in one round trip and reads their answers into `answers` (one per statement
// run). Returns the refusal, if any; a connection that breaks is reported as a refusal with an
// SQLSTATE of class 08.
std::optional<Refusal> run(pg_conn* connection, const QList<Statement>& statements, QList<Answer>& answers);

// The text with its "?" placeholders (outside quotes) numbered as $1, $2, ….
QString numberedPlaceholders(const QString& sql);

}  // namespace fv::pipeline
