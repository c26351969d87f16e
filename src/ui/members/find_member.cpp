/*
 * Builds the member picker around members::lookupList. It hides the FindID key column and narrows
 * four number columns to 60. Taking a row reads its FindID as a 64-bit id and hands it to the
 * caller's callback, which the take lambda owns.
 */
#include "ui/members/find_member.h"

namespace fv {

namespace {

ui::PickerDef findMemberDef(Db& db, members::LookupBy by, const QString& text, std::function<void(qint64)> take) {
    const int narrow = 60;
    return {.caption = "会员 查找",
            .list = members::lookupList(db, by, text),
            .hidden = {"FindID"},
            .widths = {{"消费额", narrow}, {"账户余额", narrow}, {"积分比例", narrow}, {"积分", narrow}},
            .amounts = {"消费额", "账户余额"},
            .take = [take = std::move(take)](const QVariantMap& row) { take(row.value("FindID").toLongLong()); }};
}

}  // namespace

TfrmFindCustom::TfrmFindCustom(Db& db, members::LookupBy by, const QString& text,
                               std::function<void(qint64 cid)> take, QWidget* parent)
    : PickerDialog(db, findMemberDef(db, by, text, std::move(take)), parent) {
    setObjectName("TfrmFindCustom");
}

}  // namespace fv
