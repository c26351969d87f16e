/*
 * Configures the generic master-data screen for the BHC material table and adds a picture panel
 * beside its fields. The base screen reaches save() and proposed() through the lambdas passed in
 * the constructor. proposed() remembers the code it offered, so save() can tell whether a new
 * record kept it. A picture chosen while editing is held only as a path until save uploads it
 * under the saved code. Showing any record drops that path, and a code that changes on save moves
 * the existing pictures.
 */
#include "ui/catalogue/material_management.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/services.h"
#include "pictures/pictures.h"
#include "session/session.h"
#include "stock/materials.h"
#include "ui/catalogue/material_pictures.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/pictures/picture_area.h"

namespace fv {

namespace {

// Maps the screen's field values, keyed by column name, into the service's fields; drawCode is set
// by save() afterwards.
stock::MaterialFields materialFields(const ui::FieldValues& v) {
    return {.theNum = v["theNum"], .theType = v["theType"], .theName = v["theName"], .theUnit = v["theUnit"],
            .theJJ = v["theJJ"], .theFJ = v["theFJ"], .Remark = v["Remark"]};
}

ui::MasterDataDef materialDef(std::function<ui::SaveResult(Db&, qint64, const ui::FieldValues&)> save,
                              std::function<ui::FieldValues(Db&)> proposed) {
    return {
        .caption = "花材管理",
        .table = "BHC",
        .where = {stock::LiveMaterial, {}},
        .fieldColumns = 2,
        .grid = {{"theNum", "编号"}, {"theType", "花材分类"}, {"theName", "花材名称"}, {"theUnit", "单位"},
                 {"theJJ", "进货单价", 80}, {"theFJ", "销售单价", 80}, {"Remark", "备注", 400},
                 {"theState", "状态"}},
        .fields = {{"theType", "花材分类：", lookup::DBComHCType}, {"theName", "花材名称："},
                   {"theUnit", "单    位：", lookup::DBComSHCUnit}, {"theJJ", "进货单价："},
                   {"theFJ", "销售单价："}, {"Remark", "备    注："},
                   {"theNum", "花材编号："}},
        .groupTitle = "花材信息",
        .deleteAll = "确认要删除吗？该删除将不可恢复！",
        .proposed = std::move(proposed),
        .save = std::move(save),
        .remove =
            [](Db& db, qint64 id) {
                // Single and bulk removal both go through deleteMaterials, with one id or with all
                // listed ids.
                stock::deleteMaterials(db, {id});
                return QString();
            },
        .removeAll =
            [](Db& db, const QList<qint64>& listed) {
                stock::deleteMaterials(db, listed);
                return QString();
            },
    };
}

}  // namespace

TfrmHC::TfrmHC(Db& db, QWidget* parent)
    : MasterDataScreen(db,
                       materialDef([this](Db& d, qint64 id, const ui::FieldValues& v) { return save(d, id, v); },
                                   [this](Db& d) { return proposed(d); }),
                       parent) {
    setObjectName("TfrmHC");
    // The pop-up's accelerators of this screen.
    findChild<QAction*>("actEnable")->setText("启用 &Q");
    findChild<QAction*>("actDisable")->setText("停用 &T");
    addPopupAction("删除图片 &D", "actDeletePictures", [this] { deletePictures(); });
    // "全部删除" comes last.
    QAction* deleteAll = findChild<QAction*>("actDeleteAll");
    deleteAll->setText("全部删除 &A");
    // Removing and re-adding the action moves it to the end of the grid's action list, so 全部删除
    // comes after 删除图片.
    findChild<QTableView*>("grid")->removeAction(deleteAll);
    findChild<QTableView*>("grid")->addAction(deleteAll);

    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel("花材图片："));
    picture_ = new ui::PictureArea(panel);
    picture_->setObjectName("picture");
    // The area takes the thumbnail size defined for the material prefix.
    picture_->setFixedSize(pictures::thumbnailSize(pictures::kMaterialPrefix));
    column->addWidget(picture_);
    QPushButton* upload = ui::namedButton(panel, "上传图片", "btnUpload");
    connect(upload, &QPushButton::clicked, this, &TfrmHC::askForPicture);
    column->addWidget(upload);
    addBesideFields(panel);

    // Each shown record discards an unsaved chosen picture and shows the stored one instead.
    connect(this, &MasterDataScreen::recordShown, this, [this] {
        chosenPicture_.clear();
        showPicture();
    });
    showPicture();
}

void TfrmHC::showPicture() {
    // A chosen but not yet saved file takes precedence over the stored thumbnail.
    if (!chosenPicture_.isEmpty()) {
        picture_->setImage(pictures::loadImage(chosenPicture_));
        return;
    }
    // The code comes from the theNum edit as currently typed, trimmed.
    const QString code = findChild<QLineEdit*>("edtheNum")->text().trimmed();
    picture_->setImage(pictures::thumbnailOrNoPicture(Session().AppDir, pictures::kMaterialPrefix, code));
}

void TfrmHC::askForPicture() {
    const QString path = QFileDialog::getOpenFileName(this, "上传图片", QString(), "*.jpg");
    if (!path.isEmpty()) choosePicture(path);
}

void TfrmHC::choosePicture(const QString& path) {
    // Ignored while browsing, so a picture can only be chosen while adding or editing.
    if (mode() == Mode::Browsing) return;
    // A file that openChosenPicture cannot open is not kept.
    if (ui::openChosenPicture(this, path).isNull()) return;
    chosenPicture_ = path;
    showPicture();
}

ui::FieldValues TfrmHC::proposed(Db& db) {
    proposedCode_ = stock::proposedMaterialCode(db, Session().WorkDate);
    // A new record starts with the proposed code and both prices at "0".
    return {{"theNum", proposedCode_}, {"theJJ", "0"}, {"theFJ", "0"}};
}

ui::SaveResult TfrmHC::save(Db& db, qint64 id, const ui::FieldValues& values) {
    stock::MaterialFields f = materialFields(values);
    // Example: a new record whose trimmed code equals the remembered proposal draws its code; an
    // edit (id not 0) never does.
    f.drawCode = id == 0 && f.theNum.trimmed() == proposedCode_;
    const stock::MaterialForm form = id == 0 ? stock::MaterialForm::CatalogueNew : stock::MaterialForm::Edit;
    const stock::MaterialSave saved = stock::saveMaterial(db, id, f, currentActor(), form);
    if (saved.problem) return {id, saved.problem.message, saved.problem.field};
    const QString code = saved.code;
    // For a new record the old and new codes are the same; for an edit the old one is the theNum
    // that currentValue gives.
    const QString oldCode = id == 0 ? code : currentValue("theNum");
    if (f.drawCode) ui::tellCodeSaved(this, "花材编号", f.theNum, code);

    QStringList notes;
    // Notes from the picture move and the upload are gathered, empty ones dropped, and shown as
    // one warning; the save still counts as done.
    notes << moveMaterialPictures(oldCode, code);
    if (!chosenPicture_.isEmpty())
        notes << pictures::uploadPicture(Session().AppDir, pictures::kMaterialPrefix, code, chosenPicture_);
    notes.removeAll(QString());
    if (!notes.isEmpty()) ui::message(this, notes.join("\n"), {}, ui::Icon::Warning);
    return {saved.id, {}, {}};
}

void TfrmHC::deletePictures() {
    const QString code = currentValue("theNum");
    // Needs a current record (id not 0) and a confirmation; otherwise nothing is deleted.
    if (currentId() == 0 || !ui::ask(this, "确认要删除该花材的图片吗？", "删除图片")) return;
    if (const QString why = pictures::deleteItemPictures(Session().AppDir, pictures::kMaterialPrefix, code);
        !why.isEmpty())
        ui::message(this, why, {}, ui::Icon::Warning);
    // Refreshes the picture area so it shows what is stored after the deletion.
    showPicture();
}

}  // namespace fv
