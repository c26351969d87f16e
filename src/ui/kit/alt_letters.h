// Alt with a letter is a command (a button's or a menu's letter), never text: when no enabled
// command takes it (新增 greyed while a record is being added), a text box would otherwise type
// the letter.
#pragma once

class QCoreApplication;

namespace fv::ui {

// Keeps Alt+letter key presses that no command took out of every text box of the program.
void keepAltLettersOutOfText(QCoreApplication& app);

}  // namespace fv::ui
