// The prints that follow the save of an order, each switched on or off in 打印设置, and the print
// of an order's message document.
#pragma once

#include <QString>

#include "data/db.h"

class QTextDocument;
class QWidget;

namespace fv {

// The automatic prints after an order is saved, in the switches' order D_A, D_DD, D_QSD
// (state 未送 only), D_XP, D_LY; today D_XP prints the receipt (straight to the receipt
// destination) and D_LY the message document on the default printer; the others are added with
// the printed order documents. The order is saved already:
// a print that fails is told and logged, never thrown.
void printAfterSave(Db& db, const QString& number, const QString& state, QWidget* parent);

// Prints the message on the shared printer as one document titled with its plain text. Returns
// false, after saying so, when the printer cannot be used.
bool printMessage(const QTextDocument& message, QWidget* parent);

}  // namespace fv
