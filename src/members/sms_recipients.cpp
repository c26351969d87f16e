#include "members/sms_recipients.h"

#include <QCoreApplication>
#include <QSysInfo>

#include "data/transaction.h"
#include "members/member_records.h"

namespace fv::members {

QString thisClient() {
    const QString pid = QString::number(QCoreApplication::applicationPid());
    return QSysInfo::machineHostName().left(39 - pid.size()) + ":" + pid;
}

int prepareMemberRecipients(Db& db, const SqlFragment& condition) {
    const QString client = thisClient();
    return inTransaction(db, [&] {
        db.run("DELETE FROM STemp WHERE theClient = ?", {client});
        QVariantList values{MemberKind, client};
        values += condition.values;
        return db.run("INSERT INTO STemp (CType, theNum, theType, theName, theSex, thePho, theClient) "
                      "SELECT ?, CNum, CType, CName, CSex, CPhone, ? FROM BCustom WHERE " +
                          condition.sql,
                      values);
    });
}

int preparePersonRecipients(Db& db, const QString& kind, const SqlFragment& condition) {
    const QString client = thisClient();
    return inTransaction(db, [&] {
        db.run("DELETE FROM STemp WHERE theClient = ?", {client});
        QVariantList values{kind, client};
        values += condition.values;
        return db.run("INSERT INTO STemp (CType, theNum, theType, theName, theSex, thePho, theClient) "
                      "SELECT ?, '', '', CName, CSex, CPhone, ? FROM BCustom WHERE " +
                          condition.sql + " ORDER BY CName, CID",
                      values);
    });
}

}  // namespace fv::members
