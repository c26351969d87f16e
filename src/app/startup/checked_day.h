// The day each SQLite database file last passed the start's check, kept in the home folder
// (florvane.checked, beside florvane.running, which marks an unclean stop): the first start of a
// business day checks the file again even after clean stops, so that a damaged page is found
// within a day. One line per file ("yyyy-MM-dd<TAB>absolute path"), since a home folder may be
// switched between its own file and others (a restore, a moved Data folder).
#pragma once

#include <QDate>
#include <QString>

namespace fv {

// The day the file last passed; a null date when none is kept or the note cannot be read.
QDate lastCheckedDay(const QString& home, const QString& databaseFile);

// Notes that the file passed on `day`, keeping the other files' lines. A note that cannot be
// written goes to the log: the next start then checks again, which is safe.
void noteCheckedDay(const QString& home, const QString& databaseFile, const QDate& day);

}  // namespace fv
