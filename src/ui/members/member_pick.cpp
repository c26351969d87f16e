/*
 * Turns typed member text into one member id: a guarded lookup counts matches, and only several
 * open the picker, whose callback alone makes the result Taken.
 */
#include "ui/members/member_pick.h"

#include "ui/kit/form_helpers.h"
#include "ui/members/find_member.h"

namespace fv {

MemberPick pickMember(Db& db, QWidget* parent, members::LookupBy by, const QString& text, bool emptyMatchesNobody) {
    members::LookupResult found;
    // On a database error the default pick, Closed, is returned, so the caller leaves its fields.
    if (!ui::runGuarded(parent, [&] { found = members::lookupMembers(db, by, text, emptyMatchesNobody); })) return {};
    if (found.found == 0) {
        ui::message(parent, "会员不存在，请重新录入！");
        return {MemberPick::Outcome::NotFound};
    }
    if (found.found == 1) return {MemberPick::Outcome::Taken, found.cid};
    MemberPick pick;
    TfrmFindCustom picker(db, by, text, [&](qint64 cid) { pick = {MemberPick::Outcome::Taken, cid}; }, parent);
    picker.exec();
    return pick;
}

}  // namespace fv
