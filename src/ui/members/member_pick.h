// Finding the member a typed card number, name or phone means, for the screens that take a
// member (order entry, stored value, points exchange, the caller pop-up): nobody found shows
// "会员不存在，请重新录入！"; one member is taken at once; several open the picker "会员 查找".
#pragma once

#include <QString>

#include "data/db.h"
#include "members/member_lookup.h"

class QWidget;

namespace fv {

struct MemberPick {
    enum class Outcome {
        Taken,     // cid is the member
        NotFound,  // the message was shown: the caller clears its member fields and focuses its name box
        Closed,    // the picker was closed without a choice: the caller leaves its fields as they are
    };
    Outcome outcome = Outcome::Closed;
    qint64 cid = 0;
    bool taken() const { return outcome == Outcome::Taken; }
};

// emptyMatchesNobody: the caller pop-up's rule (a call without a number finds nobody).
MemberPick pickMember(Db& db, QWidget* parent, members::LookupBy by, const QString& text,
                      bool emptyMatchesNobody = false);

}  // namespace fv
