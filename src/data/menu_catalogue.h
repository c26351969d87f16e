// The main menu as data: the ten top-level menus that carry rights, with their items in order
// ("-" marks a separator line, which takes a position too). A menu code is the top menu's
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

struct MenuCode {
    QString code;  // "000"
    QString name;  // "花店-花店信息"
};

// Every position of every top menu, separators included, in menu order.
QList<MenuCode> menuCodes();

}  // namespace fv
