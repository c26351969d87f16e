// Recognises the number texts a grid shows ("12.50", "-3", "1,234.50") so that number columns
// become numeric cells that keep the shown decimals. Anything else stays text.
#pragma once

#include <QStringView>
#include <optional>

namespace fv::spreadsheet {

struct NumberText {
    double value = 0;
    int decimals = 0;      // digits after the point, as shown
    bool grouped = false;  // shown with thousands separators
};

// A plain decimal: optional sign, digits (optionally grouped by threes with ","), optional "."
// and decimals; blanks around it are ignored. More than 15 significant digits is refused: a
// spreadsheet number could not hold them exactly, so such a text (a card number in a number
// column) stays text.
std::optional<NumberText> readNumberText(QStringView text);

}  // namespace fv::spreadsheet
