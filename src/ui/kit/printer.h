// The printer every print of the program goes to. The shop chooses it once per session in the
// system printer set-up dialog (花店 → 打印设置); prints and previews start from its settings.
#pragma once

class QPrinter;
class QWidget;

namespace fv::ui {

QPrinter& sharedPrinter();
// Shows the system printer set-up dialog for the shared printer. Returns true when accepted.
bool showPrinterSetup(QWidget* parent);

}  // namespace fv::ui
