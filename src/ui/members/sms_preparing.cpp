/*
 * Writes the recipients under runGuarded, then opens TfrmSMS3 modally only if that succeeded; the
 * returned count is ignored.
 */
#include "ui/members/sms_preparing.h"

#include "ui/comm/sms_sending_screen.h"
#include "ui/kit/form_helpers.h"

namespace fv::ui {

void prepareSmsRecipients(QWidget* parent, Db& db, const std::function<int()>& prepare) {
    if (!runGuarded(parent, [&] { prepare(); })) return;
    TfrmSMS3 screen(db, parent);
    screen.exec();
}

}  // namespace fv::ui
