/*
 * Plain statements over the SMS tables. Recipient reads and deletes are filtered by
 * members::thisClient(), so each copy of the program sees and clears only the STemp rows written
 * for it.
 */
#include "comm/sms_records.h"

#include "members/sms_recipients.h"

namespace fv::comm {

QString smsTextValue(Db& db, const QString& name) {
    return db.scalar("SELECT theValue FROM SSMS WHERE theName = ?", {name}).toString();
}

Problem addSmsText(Db& db, const QString& name, const QString& value) {
    if (name.trimmed().isEmpty()) return {"名称 不能为空，请重新录入！", "name"};
    if (value.trimmed().isEmpty()) return {"内容 不能为空，请重新录入！", "value"};
    // The duplicate check and the insert both use the trimmed name, while the text is stored as
    // typed.
    if (db.rowCount("SELECT ID FROM SSMS WHERE theName = ?", {name.trimmed()}) > 0)
        return {"名称 已存在，请重新录入！", "name"};
    db.run("INSERT INTO SSMS (theName, theValue) VALUES (?, ?)", {name.trimmed(), value});
    return {};
}

void deleteSmsText(Db& db, qint64 id) { db.run("DELETE FROM SSMS WHERE ID = ?", {id}); }

QList<SmsRecipient> smsRecipients(Db& db) {
    QList<SmsRecipient> out;
    for (const QVariantList& r :
         db.allRows("SELECT ID, CType, theNum, theType, theName, theSex, thePho FROM STemp WHERE theClient = ? "
                    "ORDER BY ID",
                    {members::thisClient()}))
        out.append({r[0].toLongLong(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(),
                    r[5].toString(), r[6].toString()});
    return out;
}

void removeSmsRecipient(Db& db, qint64 id) {
    // Because of the client filter, an id from another copy's list deletes nothing.
    db.run("DELETE FROM STemp WHERE ID = ? AND theClient = ?", {id, members::thisClient()});
}

void clearSmsRecipients(Db& db) { db.run("DELETE FROM STemp WHERE theClient = ?", {members::thisClient()}); }

void logSentSms(Db& db, const SmsLogContext& c, const SmsRecipient& to, const QString& text) {
    // The person's fields come from the STemp row, the text is the one built for that person, and
    // theDel is fixed to '否'.
    db.run("INSERT INTO SMSList (theDate, theUser, CType, theNum, theType, theName, theSex, thePho, SMSName, "
           "SMSValue, theDel) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '否')",
           {c.workDate, c.user, to.kind, to.number, to.memberType, to.name, to.sex, to.phone, c.textName, text});
}

}  // namespace fv::comm
