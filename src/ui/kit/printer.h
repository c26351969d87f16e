// The printer every document print of the program goes to: this computer's document printer
// (打印设置, kept in the home folder's settings file), or the system's default printer when none is
// chosen. The system printer set-up dialog (花店 → 打印设置) chooses it too, and keeps the choice.
#pragma once

class QPrinter;
class QWidget;

namespace fv::ui {

QPrinter& sharedPrinter();
// Shows the system printer set-up dialog for the shared printer and keeps the printer chosen as
// the document printer. Returns true when accepted.
bool showPrinterSetup(QWidget* parent);

}  // namespace fv::ui
