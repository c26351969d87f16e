// Who is acting and on which business day: what every written document, ledger line and log
// row records besides its own data. The screens fill it from the logged-in session.
#pragma once

#include <QString>

namespace fv {

struct Actor {
    QString workDate;   // business date "yyyy-mm-dd"
    QString userName;   // operator
    QString storeName;  // operator's store
};

}  // namespace fv
