/*
 * Fills the shared scratch table STemp with bulk-SMS recipients for this running copy. thisClient
 * names the copy. replaceRecipients deletes that copy's rows and inserts the rows of an INSERT …
 * SELECT in one transaction. The three prepare functions supply the SELECT: members, persons of a
 * given kind, or a reminder list's rows.
 */
#include "members/sms_recipients.h"

#include <QCoreApplication>
#include <QSysInfo>

#include "data/transaction.h"
#include "members/member_records.h"

namespace fv::members {

QString thisClient() {
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // The host name is cut to 39 minus the pid's length so that host, ":" and pid fit in 40
    // characters. A five-digit pid leaves at most 34 characters for the host.
    return QSysInfo::machineHostName().left(39 - pid.size()) + ":" + pid;
}

namespace {

// Replaces this copy's recipients with the rows of `select`: "SELECT ?, kind, card number, member
// type, name, sex, phone FROM …", the first mark taking this copy and `values` the others.
int replaceRecipients(Db& db, const QString& select, const QVariantList& values) {
    const QString client = thisClient();
    // The delete and the insert share one transaction, so the copy never sees a half-replaced
    // list. The result is the insert's row count.
    return inTransaction(db, [&] {
        db.run("DELETE FROM STemp WHERE theClient = ?", {client});
        // The client value fills the first mark, ahead of the caller's values.
        return db.run("INSERT INTO STemp (theClient, CType, theNum, theType, theName, theSex, thePho) " + select,
                      QVariantList{client} + values);
    });
}

}  // namespace

int prepareMemberRecipients(Db& db, const SqlFragment& condition) {
    // The second mark takes MemberKind as the kind column.
    return replaceRecipients(db, "SELECT ?, ?, CNum, CType, CName, CSex, CPhone FROM BCustom WHERE " + condition.sql,
                             QVariantList{MemberKind} + condition.values);
}

int preparePersonRecipients(Db& db, const QString& kind, const SqlFragment& condition) {
    return replaceRecipients(db,
                             "SELECT ?, ?, '', '', CName, CSex, CPhone FROM BCustom WHERE " + condition.sql +
                                 " ORDER BY CName, CID",
                             QVariantList{kind} + condition.values);
}

int prepareListedRecipients(Db& db, const QString& from, const SqlFragment& condition) {
    // The kind comes from each row's theType, so no kind is bound. Null card numbers and member
    // types become empty text.
    return replaceRecipients(db,
                             "SELECT ?, theType, COALESCE(CNum, ''), COALESCE(CType, ''), CName, CSex, CPhone FROM " + from +
                                 " WHERE " + condition.sql + " ORDER BY theType",
                             condition.values);
}

}  // namespace fv::members
