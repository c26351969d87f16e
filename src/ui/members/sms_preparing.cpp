#include "ui/members/sms_preparing.h"

#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv::ui {

void prepareSmsRecipients(QWidget* parent, const std::function<int()>& prepare) {
    int count = 0;
    if (!runGuarded(parent, [&] { count = prepare(); })) return;
    message(parent, QString("已准备 %1 位短信收件人；批量发短信的窗口尚未开放。").arg(count), "批量发短信");
}

}  // namespace fv::ui
