/*
 * Builds three pickers on PickerDialog. The orderer and recipient pickers share personPicker,
 * which differs only in the kind string that sets the caption and the lookup, and turns a taken
 * row into fields with members::personFromRow. The address picker lists members::addressLookupList
 * and hands back the row's 地址 value. All three are resized to 700 by 300.
 */
#include "ui/members/find_persons.h"

#include "members/orderers_recipients.h"

namespace fv {

namespace {

ui::PickerDef personPicker(Db& db, const QString& kind, members::LookupBy by, const QString& text, TakePerson take) {
    return {.caption = kind + " 查找",
            .list = members::personLookupList(db, kind, by, text),
            .widths = {{"电话号码", 140}},
            .take = [take = std::move(take)](const QVariantMap& row) { take(members::personFromRow(row)); }};
}

// The pickers are small: a handful of short columns.
void smallPicker(QDialog* picker) { picker->resize(700, 300); }

}  // namespace

TfrmFindDhr::TfrmFindDhr(Db& db, members::LookupBy by, const QString& text, TakePerson take, QWidget* parent)
    : PickerDialog(db, personPicker(db, members::OrdererKind, by, text, std::move(take)), parent) {
    setObjectName("TfrmFindDhr");
    // The resize runs after the base constructor, so this size replaces any size the base
    // constructor gave.
    smallPicker(this);
}

TfrmFindShr::TfrmFindShr(Db& db, members::LookupBy by, const QString& text, TakePerson take, QWidget* parent)
    : PickerDialog(db, personPicker(db, members::RecipientKind, by, text, std::move(take)), parent) {
    setObjectName("TfrmFindShr");
    smallPicker(this);
}

// The address list is built from the area and the text alone; db goes only to the dialog.
TfrmFindAdd::TfrmFindAdd(Db& db, const QString& area, const QString& text,
                         std::function<void(const QString& address)> take, QWidget* parent)
    : PickerDialog(db,
                   {.caption = "地址 查找",
                    .list = members::addressLookupList(area, text),
                    .widths = {{"地址", 400}},
                    .take = [take = std::move(take)](const QVariantMap& row) { take(row.value("地址").toString()); }},
                   parent) {
    setObjectName("TfrmFindAdd");
    smallPicker(this);
}

}  // namespace fv
