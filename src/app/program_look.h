// How the program presents itself: Qt's own buttons and dialogs in Chinese, its icon, its name
// said once in window titles, and Alt+letter kept out of text boxes.
#pragma once

#include <QIcon>

class QCoreApplication;
class QGuiApplication;

namespace fv {

// Loads Qt's own Chinese translation (qtbase_zh_CN from Qt's translations folder), so that
// standard buttons read 确定, 是, 否, 取消. Returns false when it is not installed; the
// buttons then stay in English.
bool installQtTranslation(QCoreApplication& app);

// The program's icon, a flower drawn for it (null when Qt's SVG icon engine is missing).
QIcon programIcon();

// The translation, the icon and the Alt+letter rule for every window. Sets no application display name: Qt would
// append it to every window title ("Florvane - [资金流动记录] — Florvane").
void applyProgramLook(QGuiApplication& app);

}  // namespace fv
