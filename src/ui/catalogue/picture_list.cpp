#include "ui/catalogue/picture_list.h"

#include <QCache>
#include <QIdentityProxyModel>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "pictures/pictures.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/query_model.h"
#include "ui/pictures/picture_viewer.h"

namespace fv {

namespace ui {

namespace {

constexpr int CodeRole = Qt::UserRole;
// Thumbnails kept in memory: a few screenfuls.
constexpr int CachedThumbnails = 120;
// Space left of the first tile and above the first row (the window's margins around the view).
constexpr int LeftMargin = 16;
constexpr int TopMargin = 8;

// Rows of (code, name) from the query model, shown as tiles: the name as caption, the thumbnail
// read when a tile first asks for it.
class TileModel : public QIdentityProxyModel {
public:
    TileModel(QString prefix, QSize thumbnail, QObject* parent)
        : QIdentityProxyModel(parent), prefix_(std::move(prefix)), thumbnail_(thumbnail), cache_(CachedThumbnails) {}

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const QString code = sourceModel()->index(index.row(), 0).data().toString();
        switch (role) {
        case Qt::DisplayRole: return sourceModel()->index(index.row(), 1).data();
        case CodeRole: return code;
        case Qt::DecorationRole: return picture(code);
        default: return {};
        }
    }

private:
    QPixmap picture(const QString& code) const {
        if (const QPixmap* cached = cache_.object(code)) return *cached;
        QImage image = pictures::thumbnailOrNoPicture(Session().AppDir, prefix_, code);
        // A thumbnail has the tile's size already; nopic.jpg may have any.
        if (image.size() != thumbnail_) image = image.scaled(thumbnail_, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        auto* pixmap = new QPixmap(QPixmap::fromImage(image));
        const QPixmap result = *pixmap;
        cache_.insert(code, pixmap);
        return result;
    }

    QString prefix_;
    QSize thumbnail_;
    mutable QCache<QString, QPixmap> cache_;
};

// Paints a tile: a frame captioned with the name at its top left, the picture centred in it.
class TileDelegate : public QStyledItemDelegate {
public:
    TileDelegate(QSize frame, QSize pitch, QObject* parent) : QStyledItemDelegate(parent), frame_(frame), pitch_(pitch) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return pitch_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        const QRect tile(option.rect.topLeft(), frame_);
        const QFontMetrics metrics(option.font);
        const int captionHeight = metrics.height();
        // The frame line runs through the middle of the caption, as on a group box.
        const QRect border = tile.adjusted(0, captionHeight / 2, -1, -1);
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawRect(border);

        const QString caption = metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                   frame_.width() - 16);
        const QRect captionBox(tile.left() + 8, tile.top(), metrics.horizontalAdvance(caption) + 4, captionHeight);
        painter->fillRect(captionBox, option.palette.color(QPalette::Window));
        painter->setPen(option.palette.color(QPalette::WindowText));
        painter->drawText(captionBox, Qt::AlignCenter, caption);

        const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
        const QRect inside = border.adjusted(1, captionHeight / 2 + 1, 0, 0);
        QRect placed(QPoint(), picture.size());
        placed.moveCenter(inside.center());
        painter->drawPixmap(placed, picture);
        painter->restore();
    }

private:
    QSize frame_, pitch_;
};

}  // namespace

PictureList::PictureList(Db& db, const Kind& kind, const SqlFragment& condition, QWidget* parent)
    : QDialog(parent), prefix_(kind.prefix), named_(!kind.nameColumn.isEmpty()) {
    setWindowTitle(kind.caption);
    auto* rows = new QueryModel(this);
    auto* tiles = new TileModel(kind.prefix, pictures::thumbnailSize(kind.prefix), this);
    tiles->setSourceModel(rows);

    view_ = new QListView(this);
    view_->setObjectName("tiles");
    view_->setViewMode(QListView::IconMode);
    view_->setMovement(QListView::Static);
    view_->setResizeMode(QListView::Adjust);
    view_->setUniformItemSizes(true);
    view_->setGridSize(kind.pitch);
    view_->setSpacing(0);
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setItemDelegate(new TileDelegate(kind.frame, kind.pitch, view_));
    view_->setModel(tiles);
    // Tiles sit on the window's colour, as on a form.
    QPalette palette = view_->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    view_->setPalette(palette);
    // Room for a row of tiles beside the scroll bar: the view wraps a tile that would end on its
    // last pixel, hence the one spare.
    view_->setFixedWidth(kind.perRow * kind.pitch.width() + 1 + view_->verticalScrollBar()->sizeHint().width());
    connect(view_, &QListView::clicked, this, &PictureList::open);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(LeftMargin, TopMargin, 0, 0);
    layout->addWidget(view_);
    resize(width(), 2 * kind.pitch.height() + 120);

    const QString caption = named_ ? kind.nameColumn : QStringLiteral("theNum");
    SqlFragment where{"(" + condition.sql + ")", condition.values};
    where += kind.condition;
    runGuarded(this, [&] { rows->runList(db, {"theNum, " + caption, kind.table, where, {}}); });
}

void PictureList::open(const QModelIndex& index) {
    if (!index.isValid()) return;
    const QString name = named_ ? index.data(Qt::DisplayRole).toString() : QString();
    TfrmPic(prefix_, index.data(CodeRole).toString(), name, this).exec();
}

}  // namespace ui

TfrmP_HC::TfrmP_HC(Db& db, const SqlFragment& condition, QWidget* parent)
    : PictureList(db,
                  {.caption = "花材图片列表",
                   .prefix = pictures::kMaterialPrefix,
                   .table = "BHC",
                   .condition = {" AND theDel = '否'", {}},
                   .perRow = 5,
                   .frame = {176, 184},
                   .pitch = {184, 190}},
                  condition, parent) {}

TfrmP_HY::TfrmP_HY(Db& db, const SqlFragment& condition, QWidget* parent)
    : PictureList(db,
                  {.caption = "花艺图片列表",
                   .prefix = pictures::kArrangementPrefix,
                   .table = "BSP",
                   .condition = {" AND theDel = '否' AND MDName = ?", {Session().StoreName}},
                   .perRow = 4,
                   .frame = {216, 234},
                   .pitch = {224, 240}},
                  condition, parent) {}

}  // namespace fv
