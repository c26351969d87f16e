// Screens that change what the main window's reminder counters count (members, orders, stock)
// ask for a recount when they close. The main window registers how it recounts; without a main
// window (a screen on its own, a test) the request does nothing.
#pragma once

#include <functional>

namespace fv::ui {

// Registers the recount; an empty function unregisters it.
void setReminderRecount(std::function<void()> recount);
// Recounts the reminder counters, when a main window registered how.
void recountReminders();

}  // namespace fv::ui
