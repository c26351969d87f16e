// Which screen each main-menu item opens, and how: a maximised child window inside the main
// window, or a modal window. A screen that is not built yet has no factory; its menu item is
// shown (rights permitting) but disabled.
#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "data/db.h"

class QWidget;

namespace fv {

enum class OpenMode { Child, Modal };

// Builds the screen on the program's database; parent is null for a child window.
using ScreenFactory = std::function<QWidget*(Db& db, QWidget* parent)>;

// The factory of a screen class constructed as T(db, parent).
template <class T>
QWidget* makeScreen(Db& db, QWidget* parent) {
    return new T(db, parent);
}

struct ScreenEntry {
    QString menu;         // top-level caption, "订单"
    QString item;         // item caption, "订单管理"
    QString screenClass;  // "TfrmDDGL"
    OpenMode mode = OpenMode::Child;
    ScreenFactory factory;  // null: not available yet
};

// Every menu item that opens a screen, in menu order.
const QList<ScreenEntry>& screenRegistry();
// The entry of a menu item, or null when the item opens no screen (退出, 关于, …).
const ScreenEntry* findScreen(const QString& menu, const QString& item);
// Whether the item opens a screen that is built (has a factory).
bool screenBuilt(const QString& menu, const QString& item);
// Plugs a screen in; returns false when no entry has this caption path.
bool setScreenFactory(const QString& menu, const QString& item, ScreenFactory factory);

}  // namespace fv
