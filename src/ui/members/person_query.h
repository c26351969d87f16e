// "订花人查询" and "收花人查询": the orderers or recipients orders have remembered, by entry date,
// name or initials, sex, phone, area and address, in name order with their order counts and
// amounts, exported as "订花人信息报表" / "收花人信息报表". The pop-up edits a person, its
// birthdays and its anniversaries (also on a double-click); "短信" prepares the listed persons
// as recipients of a bulk SMS.
#pragma once

#include "ui/kit/query_screen.h"

namespace fv {

class PersonQuery : public ui::QueryScreen {
    Q_OBJECT
public:
    // The main window's reminders count birthdays: closing recounts them.
    ~PersonQuery() override;

    // The list; the screen keeps it to its kind ('订花人' or '收花人').
    static ListQuery query();

protected:
    PersonQuery(Db& db, const QString& kind, QWidget* parent);

private:
    qint64 currentPerson() const;
    void editPerson();
    void editBirthdays();
    void editAnniversaries();
    void prepareSms();

    QString kind_;
};

class TfrmDhr_Q : public PersonQuery {
    Q_OBJECT
public:
    explicit TfrmDhr_Q(Db& db, QWidget* parent = nullptr);
};

class TfrmShr_Q : public PersonQuery {
    Q_OBJECT
public:
    explicit TfrmShr_Q(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv
