// The prints that follow the save of an order, each switched on or off in 打印设置, and the print
// of an order's message document.
#pragma once

#include <QString>
#include <vector>

#include "data/db.h"
#include "ui/kit/document_printing.h"

class QTextDocument;
class QWidget;

namespace fv {

// The A4 documents the switches ask for after the save of an order, in the switches' order: D_A
// the order sign-off sheet, D_DD the order form and D_QSD the anonymous sign-off sheet (for an
// order saved as 未送 only). Throws DbError when the switches cannot be read.
std::vector<ui::PrintRequest> documentsAfterSave(Db& db, const QString& number, const QString& state);

// The automatic prints after an order is saved, in the switches' order: the A4 documents above in
// one preview, then D_XP the receipt (straight to the receipt destination) and D_LY the message
// document on the default printer. The order is saved already: a print that fails is told
// (saying the order stays saved) and logged, never thrown.
void printAfterSave(Db& db, const QString& number, const QString& state, QWidget* parent);

// Prints the message on the shared printer as one document titled with its plain text. Returns
// false, after saying so, when the printer cannot be used.
bool printMessage(const QTextDocument& message, QWidget* parent);

}  // namespace fv
