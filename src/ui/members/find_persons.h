// "订花人 查找", "收花人 查找" and "地址 查找": the pickers order entry opens when its orderer,
// recipient or delivery address lookup finds more than one row. Taking a row hands its values
// to the caller.
#pragma once

#include <functional>

#include "members/member_lookup.h"
#include "members/person_records.h"
#include "ui/kit/picker_dialog.h"

namespace fv {

using TakePerson = std::function<void(const members::PersonFields& person)>;

// Orderers whose name or initials (Name) or phone (Phone) holds the text.
class TfrmFindDhr : public ui::PickerDialog {
    Q_OBJECT
public:
    TfrmFindDhr(Db& db, members::LookupBy by, const QString& text, TakePerson take, QWidget* parent);
};

// Recipients, the same way.
class TfrmFindShr : public ui::PickerDialog {
    Q_OBJECT
public:
    TfrmFindShr(Db& db, members::LookupBy by, const QString& text, TakePerson take, QWidget* parent);
};

// Delivery addresses of earlier orders in the area that hold the text.
class TfrmFindAdd : public ui::PickerDialog {
    Q_OBJECT
public:
    TfrmFindAdd(Db& db, const QString& area, const QString& text, std::function<void(const QString& address)> take,
                QWidget* parent);
};

}  // namespace fv
