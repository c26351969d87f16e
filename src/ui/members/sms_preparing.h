// "短信" of the member and person lists and the reminder lists: the list writes its rows as this
// copy's bulk SMS recipients and opens the sending screen "批量发短信" on them.
#pragma once

#include <QWidget>
#include <functional>

#include "data/db.h"

namespace fv::ui {

// Runs `prepare` (which returns the number of recipients written); a database error is shown and
// nothing opens.
void prepareSmsRecipients(QWidget* parent, Db& db, const std::function<int()>& prepare);

}  // namespace fv::ui
