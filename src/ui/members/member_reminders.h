// The member reminders: 客户生日提醒 (TfrmC_SRTX), 客户纪念日提醒 (TfrmC_JNRTX) and 未消费提醒
// (TfrmC_WXFTX). Each asks for a number of days, lists on "查询" (the first two also when they
// open, seven days ahead, as the main window's counters count), exports its list and prepares
// its rows as bulk SMS recipients ("短信"). Who is listed is decided in members/reminder_lists.h.
#pragma once

#include "ui/kit/query_screen.h"

class QSpinBox;

namespace fv {

// A reminder list: the spin box of days with its label beside the filters, and "短信".
class MemberReminderScreen : public ui::QueryScreen {
    Q_OBJECT
public:
    struct Days {
        int maximum, initial;
        QString label;  // "天内过生日的客户"
    };
    MemberReminderScreen(Db& db, ui::QueryScreenDef def, const Days& days, QWidget* parent);

    QSpinBox* daysBox() const { return days_; }

protected:
    int days() const;
    // Writes the listed rows as this copy's SMS recipients; returns how many.
    virtual int prepareRecipients() = 0;

private:
    QSpinBox* days_;
};

class TfrmC_SRTX : public MemberReminderScreen {
    Q_OBJECT
public:
    explicit TfrmC_SRTX(Db& db, QWidget* parent = nullptr);
    static ListQuery query();

protected:
    SqlFragment buildFilter() override;
    int prepareRecipients() override;
};

class TfrmC_JNRTX : public MemberReminderScreen {
    Q_OBJECT
public:
    explicit TfrmC_JNRTX(Db& db, QWidget* parent = nullptr);
    static ListQuery query();

protected:
    SqlFragment buildFilter() override;
    int prepareRecipients() override;
};

class TfrmC_WXFTX : public MemberReminderScreen {
    Q_OBJECT
public:
    explicit TfrmC_WXFTX(Db& db, QWidget* parent = nullptr);
    static ListQuery query();

protected:
    SqlFragment buildFilter() override;
    int prepareRecipients() override;
};

}  // namespace fv
