/*
 * Keeps one process-wide recount callback in a function-local static. Registering replaces it, and
 * recountReminders calls it only while one is set.
 */
#include "ui/kit/reminder_recount.h"

namespace fv::ui {

namespace {

std::function<void()>& registered() {
    static std::function<void()> recount;
    return recount;
}

}  // namespace

void setReminderRecount(std::function<void()> recount) { registered() = std::move(recount); }

void recountReminders() {
    if (registered()) registered()();
}

}  // namespace fv::ui
