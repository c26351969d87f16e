// Keys typed into a line grid as a user types them: into the open cell editor when there is one,
// else into the grid itself.
#pragma once

#include <QLineEdit>
#include <QTest>

#include "ui/kit/line_grid.h"

namespace fv::test {

inline QWidget* gridKeyTarget(ui::LineGrid* grid) {
    for (auto* edit : grid->viewport()->findChildren<QLineEdit*>())
        if (edit->isVisible()) return edit;
    return grid;
}

inline void typeInGrid(ui::LineGrid* grid, const QString& text) {
    for (QChar c : text) {
        const auto key = c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, gridKeyTarget(grid), key, QString(c), Qt::NoModifier);
    }
}

inline void pressInGrid(ui::LineGrid* grid, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(gridKeyTarget(grid), key, modifiers);
}

}  // namespace fv::test
