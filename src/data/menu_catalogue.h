// The main menu as data: the ten top-level menus that carry rights, with their items in order
// ("-" marks a separator line, which takes a position too). Each text carries its keyboard letter
// as the menu shows it ("花店【&F】", "订单录入 &A"); the plain caption (menuCaption) is the name
// that grants, screens and callers use. A menu code is the top menu's
// 0-based position followed by the item's 0-based position in two digits ("000" 花店信息).
// The grant table theMenu is built from this list, and so is the main window's menu bar.
#pragma once

#include <QList>
#include <QString>
#include <vector>

namespace fv {

struct TopMenu {
    const char* caption;
    std::vector<const char*> items;
};

const std::vector<TopMenu>& mainMenus();

// A menu text without its keyboard letter: "花店【&F】" → "花店", "订单录入 &A" → "订单录入".
QString menuCaption(const QString& text);

struct MenuCode {
    QString code;  // "000"
    QString name;  // "花店-花店信息"
};

// Every position of every top menu, separators included, in menu order.
QList<MenuCode> menuCodes();

}  // namespace fv
