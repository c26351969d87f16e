/*
 * Builds this workstation's caller-ID sources. readCallerIdSettings turns the [local] values into
 * a CallerIdSettings and keeps each default when a value is missing or fails its check.
 * callSources then makes a TelephoneSystemSource when a hand-over server exists, plus either a
 * ModemCallSource or a NoCallSource, so the list holds one or two sources. A TelephoneSystemSource
 * takes numbers only between start(), which installs its receive callback on the shared server,
 * and stop(), which clears it.
 */
#include "comm/call_sources.h"

#include <algorithm>

#include "data/home.h"

namespace fv::comm {

CallerIdSettings readCallerIdSettings(const QString& home) {
    const QHash<QString, QString> local = readLocalSettings(home);
    CallerIdSettings s;
    if (local.value("callerdevice").trimmed().toLower() == "modem") s.device = CallerIdSettings::Modem;
    s.modem.port = local.value("callerport").trimmed();
    bool ok = false;
    const int speed = local.value("callerspeed").trimmed().toInt(&ok);
    // Text that is not a number, or a speed outside 300 to 921600 such as "100", leaves the
    // modem's default speed.
    if (ok && speed >= 300 && speed <= 921600) s.modem.speed = speed;
    const QString command = local.value("callercommand").trimmed();
    // An AT command of printable ASCII; anything else keeps the standard one.
    const bool printable = std::all_of(command.cbegin(), command.cend(), [](QChar c) { return c >= ' ' && c <= '~'; });
    if (command.startsWith("AT", Qt::CaseInsensitive) && command.size() <= 40 && printable)
        s.modem.command = command.toLatin1();
    return s;
}

bool TelephoneSystemSource::start() {
    server_->receive = [this](const QString& reported) {
        return reportNumber(reported) ? HandOverReply::Accepted : HandOverReply::Dropped;
    };
    logLine("电话系统来电接口已开启（florvane --incoming-call 号码）");
    return true;
}

void TelephoneSystemSource::stop() {
    if (server_) server_->receive = nullptr;
}

std::vector<std::unique_ptr<CallSource>> callSources(const CallerIdSettings& settings, CallHandOverServer* server) {
    std::vector<std::unique_ptr<CallSource>> sources;
    if (server) sources.push_back(std::make_unique<TelephoneSystemSource>(server));
    if (settings.device == CallerIdSettings::Modem) sources.push_back(std::make_unique<ModemCallSource>(settings.modem));
    else sources.push_back(std::make_unique<NoCallSource>());
    return sources;
}

}  // namespace fv::comm
