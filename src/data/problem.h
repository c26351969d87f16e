// A refusal of a service: the message to show and the column of the field to focus; empty when
// the input is accepted. Every domain's form checks answer with it.
#pragma once

#include <QString>

namespace fv {

struct Problem {
    QString message;
    QString field;
    explicit operator bool() const { return !message.isEmpty(); }
};

}  // namespace fv
