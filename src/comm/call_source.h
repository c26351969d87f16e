// Where incoming calls come from: one interface for the caller-ID modem, the hand-over from a
// telephone system and no device at all. A source reports what happens on its line as device log
// lines (Chinese, "通道1: …" for a line's events) and every checked caller number; the main window
// shows the log and opens the caller pop-up for the numbers.
#pragma once

#include <QObject>
#include <QString>

namespace fv::comm {

class CallSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts listening; false when the source cannot be used (the log says why).
    virtual bool start() = 0;
    virtual void stop() = 0;

signals:
    // One line of the device log.
    void logged(const QString& line);
    // A checked caller number (digits only, see comm/caller_number.h).
    void numberArrived(const QString& digits);

protected:
    // The line's events, as the device log words them (channel 1: these sources have one line).
    void ringing();
    void missedCall();
    void lineError(const QString& text);  // logged without the channel
    void logLine(const QString& text) { emit logged(text); }
    // A number the line reported: logged, checked, then handed over or dropped with the reason.
    // Returns whether it was handed over.
    bool reportNumber(const QString& reported);
};

// No device: nothing ever rings.
class NoCallSource : public CallSource {
    Q_OBJECT
public:
    using CallSource::CallSource;
    bool start() override { return true; }
    void stop() override {}
};

}  // namespace fv::comm
