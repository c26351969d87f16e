/*
 * Turns line events into channel-1 device-log lines, and passes on only caller numbers that
 * checkCallerNumber accepts.
 */
#include "comm/call_source.h"

#include <variant>

#include "comm/caller_number.h"

namespace fv::comm {

namespace {
const QString Channel = QStringLiteral("通道1: ");
}

void CallSource::ringing() { emit logged(Channel + "来电响铃开始"); }

void CallSource::missedCall() { emit logged(Channel + "对方停止呼入产生一个未接电话 "); }

void CallSource::lineError(const QString& text) { emit logged(text); }

bool CallSource::reportNumber(const QString& reported) {
    const auto checked = checkCallerNumber(reported);
    // checkCallerNumber yields either a DroppedReport or the digits; a dropped report is logged
    // through reportForLog and never reaches numberArrived.
    if (const auto* dropped = std::get_if<DroppedReport>(&checked)) {
        emit logged(Channel + dropped->reason + "：" + reportForLog(reported));
        return false;
    }
    const QString digits = std::get<QString>(checked);
    emit logged(Channel + "获取到来电号码：" + digits);
    emit numberArrived(digits);
    return true;
}

}  // namespace fv::comm
