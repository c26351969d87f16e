// "短信" of the member and person lists: the list writes its rows as this copy's bulk SMS
// recipients and says how many it prepared; the sending screen is not built yet.
#pragma once

#include <QWidget>
#include <functional>

namespace fv::ui {

// Runs `prepare` (which returns the number of recipients written); a database error is shown.
void prepareSmsRecipients(QWidget* parent, const std::function<int()>& prepare);

}  // namespace fv::ui
