// The SMS tables: the named message texts (SSMS), this copy's recipient list (STemp) and the log
// of accepted messages (SMSList).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "data/db.h"
#include "data/problem.h"

namespace fv::comm {

// Named texts (their names: DBComSMS): a name's text ("" when there is none).
QString smsTextValue(Db& db, const QString& name);
// Checks and adds a text; a problem names the field ("name" or "value").
Problem addSmsText(Db& db, const QString& name, const QString& value);
void deleteSmsText(Db& db, qint64 id);

// One person of a sending.
struct SmsRecipient {
    qint64 id = 0;  // the STemp row
    QString kind, number, memberType, name, sex, phone;
};
// This copy's recipients, in the order they were written.
QList<SmsRecipient> smsRecipients(Db& db);
void removeSmsRecipient(Db& db, qint64 id);
// Empties this copy's list (the sending screen closing).
void clearSmsRecipients(Db& db);

// Who logs a message, and under which text name.
struct SmsLogContext {
    QString workDate, user, textName;
};
// Logs one message the gateway accepted, with the text as sent.
void logSentSms(Db& db, const SmsLogContext& context, const SmsRecipient& to, const QString& text);

}  // namespace fv::comm
