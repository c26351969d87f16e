/*
 * Sends a batch of parameterised statements over one libpq connection in pipeline mode and reads
 * every answer back in one round trip. run rewrites each '?' into $n, turns bound values into text
 * (or binary for bytes) with textOf, queues every statement with one sync, and converts each
 * result cell with valueOf according to its column type. The first failure becomes a Refusal with
 * the statement's index and an error from errorOf; answers then hold only the statements before
 * it. drain reads leftover results and leaves pipeline mode after both success and failure.
 */
#include "data/pipeline.h"

#include <QDate>
#include <QDateTime>
#include <libpq-fe.h>
#include <vector>

namespace fv::pipeline {

namespace {

// Type identifiers of the server's built-in types (pg_type.oid), fixed since the first releases.
constexpr Oid BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26,
              Float4Oid = 700, Float8Oid = 701;

// A bound value as the server's text form (binary for bytes); nullopt for NULL.
std::optional<QByteArray> textOf(const QVariant& v, int& format) {
    // Text format is the default; only bytes switch to binary (1).
    format = 0;
    if (!v.isValid() || v.isNull()) return std::nullopt;
    switch (v.metaType().id()) {
    case QMetaType::Bool: return QByteArray(v.toBool() ? "true" : "false");
    case QMetaType::Double:
    // Seventeen significant digits let the server parse back exactly the same double.
    case QMetaType::Float: return QByteArray::number(v.toDouble(), 'g', 17);
    case QMetaType::QByteArray: format = 1; return v.toByteArray();
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QDateTime: return v.toDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz").toUtf8();
    default: return v.toString().toUtf8();
    }
}

QVariant valueOf(const PGresult* r, int row, int col) {
    const Oid type = PQftype(r, col);
    QMetaType meta;
    switch (type) {
    case BoolOid: meta = QMetaType::fromType<bool>(); break;
    case Int2Oid:
    case Int4Oid: meta = QMetaType::fromType<int>(); break;
    case Int8Oid: meta = QMetaType::fromType<qlonglong>(); break;
    case OidOid: meta = QMetaType::fromType<uint>(); break;
    case Float4Oid:
    case Float8Oid: meta = QMetaType::fromType<double>(); break;
    case ByteaOid: meta = QMetaType::fromType<QByteArray>(); break;
    default: meta = QMetaType::fromType<QString>(); break;  // text, and numeric kept exact as text
    }
    // A NULL cell still carries the column's type, as a null QVariant of that type.
    if (PQgetisnull(r, row, col)) return QVariant(meta);
    const char* text = PQgetvalue(r, row, col);
    switch (type) {
    // In text format a boolean arrives as 't' or 'f'.
    case BoolOid: return QVariant(text[0] == 't');
    case Int2Oid:
    case Int4Oid: return QVariant(QByteArray(text).toInt());
    case Int8Oid: return QVariant(QByteArray(text).toLongLong());
    case OidOid: return QVariant(QByteArray(text).toUInt());
    case Float4Oid:
    case Float8Oid: return QVariant(QByteArray(text).toDouble());
    case ByteaOid: {
        size_t length = 0;
        // A bytea cell arrives escaped in text format; PQunescapeBytea allocates the raw bytes,
        // which are copied into the QByteArray before PQfreemem releases them.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
        const QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return QVariant(out);
    }
    default: return QVariant(QString::fromUtf8(text, PQgetlength(r, row, col)));
    }
}

QSqlError errorOf(const PGresult* r, pg_conn* connection) {
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString text = QString::fromUtf8(primary ? primary : PQerrorMessage(connection)).trimmed();
    // No SQLSTATE: the connection failed rather than the server refusing.
    const QString code = state ? QString::fromLatin1(state) : QStringLiteral("08006");
    return QSqlError(QStringLiteral("QPSQL: Unable to execute statement"), text, QSqlError::StatementError, code);
}

// Reads what is left of the answers after a failure, so that the connection is idle again.
void drain(pg_conn* connection) {
    if (PQstatus(connection) != CONNECTION_OK) return;
    // A single null only ends one statement's results; two nulls in a row end the loop, so it
    // cannot spin when no sync result is coming.
    for (int nulls = 0; nulls < 2 && PQpipelineStatus(connection) != PQ_PIPELINE_OFF;) {
        PGresult* r = PQgetResult(connection);
        if (!r) {
            ++nulls;
            continue;
        }
        nulls = 0;
        const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (sync) break;
    }
    PQexitPipelineMode(connection);
}

}  // namespace

// Question marks inside single or double quotes are kept, so "a = ? AND b = '?'" becomes "a = $1
// AND b = '?'".
QString numberedPlaceholders(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    int n = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            out += u'$' + QString::number(++n);
            continue;
        }
        out += c;
    }
    return out;
}

std::optional<Refusal> run(pg_conn* connection, const QList<Statement>& statements, QList<Answer>& answers) {
    answers.clear();
    // A query the Qt driver left unread would mix its rows into ours.
    while (PGresult* left = PQgetResult(connection)) PQclear(left);
    if (!PQenterPipelineMode(connection)) return Refusal{0, errorOf(nullptr, connection)};
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const Statement& s = statements[i];
        // texts owns the bytes that values points into, and stays alive until the statement has
        // been sent.
        std::vector<QByteArray> texts(size_t(s.values.size()));
        std::vector<const char*> values(texts.size());
        std::vector<int> lengths(texts.size()), formats(texts.size());
        for (size_t k = 0; k < texts.size(); ++k) {
            const std::optional<QByteArray> t = textOf(s.values[qsizetype(k)], formats[k]);
            if (t) texts[k] = *t;
            // A null pointer is how libpq receives SQL NULL; its length is then 0, taken from the
            // empty array.
            values[k] = t ? texts[k].constData() : nullptr;
            lengths[k] = int(texts[k].size());
        }
        const QByteArray sql = numberedPlaceholders(s.sql).toUtf8();
        // Parameter types are left to the server (nullptr), and results come back in text format
        // (the final 0).
        if (!PQsendQueryParams(connection, sql.constData(), int(texts.size()), nullptr, values.data(), lengths.data(),
                               formats.data(), 0)) {
            const Refusal refusal{i, errorOf(nullptr, connection)};
            drain(connection);
            return refusal;
        }
    }
    // After a failure the server skips the remaining statements up to this sync, so their answers
    // are read below only to be discarded.
    if (!PQpipelineSync(connection)) {
        const Refusal refusal{0, errorOf(nullptr, connection)};
        drain(connection);
        return refusal;
    }
    std::optional<Refusal> refusal;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        // A statement's answer is one result, or one per row in single-row mode, then a null.
        Answer a;
        bool answered = false;
        while (PGresult* r = PQgetResult(connection)) {
            answered = true;
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_SINGLE_TUPLE) {
                // PQcmdTuples is empty for commands without a row count, and toInt reads that as
                // 0.
                a.changed += QByteArray(PQcmdTuples(r)).toInt();
                const int columns = PQnfields(r);
                for (int row = 0; row < PQntuples(r); ++row) {
                    QVariantList values;
                    values.reserve(columns);
                    for (int col = 0; col < columns; ++col) values.append(valueOf(r, row, col));
                    a.rows.append(std::move(values));
                }
            } else if (!refusal) {
                refusal = Refusal{i, errorOf(r, connection)};
            }
            PQclear(r);
        }
        // A statement with no result at all means the connection gave out; reading stops, and
        // drain cleans up what it can.
        if (!answered) {
            if (!refusal) refusal = Refusal{i, errorOf(nullptr, connection)};
            break;
        }
        if (!refusal) answers.append(std::move(a));
    }
    drain(connection);
    return refusal;
}

}  // namespace fv::pipeline
