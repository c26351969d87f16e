// 花材图片列表 / 花艺图片列表: the pictures of the listed items as captioned tiles in rows (materials
// five to a row, 176 × 184 frames around 160 × 160 thumbnails; arrangements four to a row,
// 216 × 234 around 200 × 200, only those of the user's store), in the order they were added.
// A click on a tile opens the item's picture.
//
// The list stays quick on thousands of items: the tiles are painted by one view over a model
// that fetches the rows in batches as they are scrolled to, and a thumbnail is read from its file
// only when its tile is first shown (a bounded cache keeps the recent ones).
#pragma once

#include <QDialog>
#include <QSize>

#include "data/db.h"
#include "data/sql_fragment.h"

class QListView;

namespace fv {

namespace ui {

class PictureList : public QDialog {
    Q_OBJECT
public:
    struct Kind {
        QString caption;
        QString prefix;          // pictures::kMaterialPrefix, ...
        QString table;           // "BHC"
        SqlFragment condition;   // " AND ..." the kind adds to the caller's condition
        int perRow;
        QSize frame;             // a tile's frame; the thumbnail is pictures::thumbnailSize(prefix)
        QSize pitch;             // from one tile to the next, across and down
        QString nameColumn = QStringLiteral("theName");  // the tile's caption; empty: the code
    };

    // Tiles of the kind's rows meeting `condition` (a WHERE condition over the kind's table).
    PictureList(Db& db, const Kind& kind, const SqlFragment& condition, QWidget* parent);

    // The tiles: each row's caption (DisplayRole) is the item's name (or its code), its code is
    // under Qt::UserRole.
    QListView* view() const { return view_; }

private:
    void open(const QModelIndex& index);

    QString prefix_;
    bool named_;  // tiles are captioned with a name rather than the code
    QListView* view_;
};

}  // namespace ui

class TfrmP_HC : public ui::PictureList {
    Q_OBJECT
public:
    TfrmP_HC(Db& db, const SqlFragment& condition, QWidget* parent = nullptr);
};

class TfrmP_HY : public ui::PictureList {
    Q_OBJECT
public:
    TfrmP_HY(Db& db, const SqlFragment& condition, QWidget* parent = nullptr);
};

}  // namespace fv
