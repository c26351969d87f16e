// Who is calling: the live person whose phone begins with the caller's number, a member first,
// then an orderer, then a recipient. A kind with two or more such persons tells nothing (the
// number is shared) and the next kind is tried; with none found the caller is a new guest.
// Phones are compared by their digits (CPhoneDigits), so a phone saved as "137-0000-0004" or as
// "13700000004, 010-88886666" is found by 13700000004.
//
// The call is counted: the person's 来电次数 (theLD) goes up by one in the same transaction, and
// the caller shows the count as it was before this call.
#pragma once

#include <QString>
#include <QVariantMap>

#include "data/db.h"

namespace fv::comm {

inline const QString NewGuest = QStringLiteral("新客人");

struct Caller {
    QString number;     // the digits that called
    QString kind;       // '会员', '订花人', '收花人' or NewGuest
    qint64 cid = 0;     // 0 for a new guest
    qint64 callsBefore = 0;
    // The person's columns as stored (CNum, CName, CPhone, …, theLD as read); empty for a new guest.
    QVariantMap fields;

    bool isMember() const;
    bool isNewGuest() const { return cid == 0; }
};

// Looks the caller up and counts the call. Throws DbError when the database fails (nothing is
// counted then).
Caller answerCall(Db& db, const QString& digits);

}  // namespace fv::comm
