/*
 * Reads and rewrites the home folder's note of the last day each database file passed its check.
 * Lines are keyed by the file's absolute path; a rewrite puts the noted file's line first and
 * keeps every other file's readable line, dropping unreadable ones.
 */
#include "app/startup/checked_day.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include "data/db.h"

namespace fv {

namespace {

const QString DayFormat = QStringLiteral("yyyy-MM-dd");

QString noteFile(const QString& home) { return home + "florvane.checked"; }

QString keyOf(const QString& databaseFile) { return QFileInfo(databaseFile).absoluteFilePath(); }

// The note's lines as (day, file) pairs; lines that cannot be read are dropped.
QList<std::pair<QDate, QString>> readNote(const QString& home) {
    QList<std::pair<QDate, QString>> lines;
    QFile file(noteFile(home));
    if (!file.open(QIODevice::ReadOnly)) return lines;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype tab = line.indexOf('\t');
        const QDate day = QDate::fromString(line.left(tab), DayFormat);
        // A line without a tab gives tab -1, and left(-1) the whole line; a tab at 0 gives an
        // empty day. Both fail tab > 0 and are dropped, as is any line whose date does not parse.
        if (tab > 0 && day.isValid()) lines.append({day, line.mid(tab + 1)});
    }
    return lines;
}

}  // namespace

QDate lastCheckedDay(const QString& home, const QString& databaseFile) {
    const QString key = keyOf(databaseFile);
    for (const auto& [day, file] : readNote(home))
        if (file == key) return day;
    return {};
}

void noteCheckedDay(const QString& home, const QString& databaseFile, const QDate& day) {
    const QString key = keyOf(databaseFile);
    QByteArray text = (day.toString(DayFormat) + '\t' + key + '\n').toUtf8();
    for (const auto& [otherDay, file] : readNote(home))
        if (file != key) text += (otherDay.toString(DayFormat) + '\t' + file + '\n').toUtf8();
    // QSaveFile writes to a temporary file and replaces the note only on commit, so a failed write
    // leaves the old note whole.
    QSaveFile out(noteFile(home));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) < 0 || !out.commit())
        logLine("数据库的检查日期无法保存：" + out.errorString());
}

}  // namespace fv
