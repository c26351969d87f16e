// A refusal of a catalogue service: the message to show and the column of the field to focus.
#pragma once

#include <QString>

namespace fv::stock {

struct Problem {
    QString message;
    QString field;
    explicit operator bool() const { return !message.isEmpty(); }
};

}  // namespace fv::stock
