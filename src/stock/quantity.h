// Quantities typed in a document's line grid: whole numbers of the item's unit, digits only.
// Callers check a cell with parseQuantity before a movement reaches the ledger, so a bad cell
// becomes a message on the screen rather than a database error half-way through a save.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace fv::stock {

// The largest quantity a line takes.
inline constexpr int MaxQuantity = 999'999;

struct ParsedQuantity {
    std::optional<int> value;  // set when the text is a valid quantity
    QString error;             // the message to show otherwise

    bool ok() const { return value.has_value(); }
};

// Digits 0-9 only (blanks around them are ignored; leading zeros are allowed), at most
// MaxQuantity ("数量 超出范围" beyond it). An empty text, a sign, a decimal point, letters or
// full-width digits give an error ("数量不能为空！", "数量只能输入数字！"); the messages name the
// field by `caption`.
ParsedQuantity parseQuantity(QStringView text, const QString& caption = QStringLiteral("数量"));

}  // namespace fv::stock
