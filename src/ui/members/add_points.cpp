/*
 * Dialog that adds or removes points for one member. readShown fetches the BCustom columns listed
 * in kShown, and they fill read-only boxes in the same order. save() parses the typed delta with
 * members::readPointsField and writes it through members::addPoints inside one transaction, as a
 * manual journal entry.
 */
#include "ui/members/add_points.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "data/transaction.h"
#include "members/points.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/number_field.h"

namespace fv {

namespace {

// The member's data the dialog shows, as (caption, column) pairs of BCustom.
const QList<std::pair<QString, QString>> kShown = {
    {"卡        号：", "CNum"},   {"姓        名：", "CName"},   {"性        别：", "CSex"},
    {"电话号码：", "CPhone"},     {"会员类别：", "CType"},       {"折        扣：", "theZK"},
    {"积分比例：", "theJFType"}, {"现有积分：", "theJF"},
};

// Reads the shown columns of the member (a read only this dialog needs).
QStringList readShown(Db& db, qint64 cid) {
    QStringList columns;
    for (const auto& [caption, column] : kShown) columns << column;
    // The column list is built from kShown alone; the member id is passed as a bound value.
    QSqlQuery q = db.exec("SELECT " + columns.join(", ") + " FROM BCustom WHERE CID = ?", {cid});
    QStringList values;
    // An unknown member gives an empty list, and every box then shows an empty text through
    // value(i).
    if (q.next())
        for (int i = 0; i < columns.size(); ++i) values << q.value(i).toString();
    return values;
}

}  // namespace

TfrmC_ZJJF::TfrmC_ZJJF(Db& db, qint64 cid, QWidget* parent) : QDialog(parent), db_(db), cid_(cid) {
    setObjectName("TfrmC_ZJJF");
    QStringList values;
    ui::runGuarded(this, [&] { values = readShown(db_, cid_); });
    // The first value is CNum, so the caption starts with the card number; it is empty when the
    // read failed.
    setWindowTitle(values.value(0) + " 增加积分");

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (int i = 0; i < kShown.size(); ++i) {
        auto* shown = new QLineEdit(values.value(i));
        shown->setObjectName("ed" + kShown[i].second);
        shown->setReadOnly(true);
        form->addRow(kShown[i].first, shown);
    }
    points_ = ui::numberEdit(this, "edAddPoints", {ui::NumberKind::Points});
    form->addRow("增加积分：", points_);
    form->addRow("", new QLabel("减少积分录入负数"));
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtons(this, "保存", "btnSave", [this] { save(); }));
    points_->setFocus();
}

void TfrmC_ZJJF::save() {
    const QString typed = points_->text().trimmed();
    // A box left empty or holding only a sign or a point adds nothing.
    const bool nothing = typed.isEmpty() || typed == "-" || typed == ".";
    // An empty or sign-only entry becomes a zero Points with no problem, so it passes the check
    // below and writes nothing.
    const Typed<members::Points> read =
        nothing ? Typed<members::Points>{members::Points(), {}} : members::readPointsField(typed, "增加积分");
    const std::optional<members::Points> delta = read.value;
    if (!delta) {
        ui::message(this, read.problem, "", ui::Icon::Warning);
        points_->setFocus();
        return;
    }
    // Nothing to add writes nothing (no empty journal row).
    if (!delta->isZero() &&
        !ui::runGuarded(this, [&] {
            inTransaction(db_, [&] { members::addPoints(db_, cid_, *delta, members::JournalManual, currentActor()); });
        }))
        return;
    // A zero delta also reaches this success message and closes the dialog.
    ui::message(this, windowTitle() + " 保存成功！");
    accept();
}

}  // namespace fv
