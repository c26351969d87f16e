/*
 * Dialog for editing one order's rich-text message. The constructor checks the number first. Only
 * a usable number leads to restoring a missing document from the database and loading it into the
 * edit box; any restore error is kept. exec either reports a refused number without showing
 * anything, or warns about a failed restore and then shows the dialog. save writes the document
 * and closes accepted; a failed write keeps the dialog open with the text intact.
 */
#include "ui/orders/message_editor.h"

#include <QFontDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "orders/message_document.h"
#include "orders/message_recovery.h"
#include "session/session.h"
#include "ui/kit/message.h"
#include "ui/orders/order_prints.h"

namespace fv {

TfrmLY::TfrmLY(Db& db, const QString& number, QWidget* parent)
    : QDialog(parent), number_(number), numberProblem_(orders::messageNumberProblem(number)),
      edit_(new QTextEdit(this)) {
    setObjectName("TfrmLY");
    setModal(true);
    setWindowTitle(number + " 的留言");
    edit_->setObjectName("messageEdit");
    edit_->setAcceptRichText(true);
    edit_->setFixedWidth(600);
    edit_->setMinimumHeight(300);
    // With a refused number nothing is restored or loaded, and exec never shows the dialog.
    if (numberProblem_.isEmpty()) {
        try {
            // A DbError from the restore is kept as text, so the document is still loaded and the
            // dialog still opens; exec reports the error.
            restoreProblem_ = orders::restoreMessageDocument(db, Session().AppDir, number);
        } catch (const DbError& e) {
            restoreProblem_ = e.message();
        }
        orders::loadMessageDocument(Session().AppDir, number, *edit_->document());
    }

    auto* fontButton = new QPushButton("字体", this);
    fontButton->setObjectName("fontButton");
    auto* saveButton = new QPushButton("保存", this);
    saveButton->setObjectName("saveButton");
    auto* printButton = new QPushButton("打印", this);
    printButton->setObjectName("printButton");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(fontButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(printButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_, 1);
    layout->addLayout(buttons);
    // SetFixedSize holds the dialog at the layout's size, around the 600-wide edit box.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(fontButton, &QPushButton::clicked, this, &TfrmLY::changeFont);
    connect(saveButton, &QPushButton::clicked, this, &TfrmLY::save);
    connect(printButton, &QPushButton::clicked, this, [this] { printMessage(*edit_->document(), this); });
}

int TfrmLY::exec() {
    if (!numberProblem_.isEmpty()) {
        // The dialog itself is never shown here, so the warning is parented to its parent.
        ui::message(parentWidget(), numberProblem_, {}, ui::Icon::Warning);
        // setResult makes result() agree with the returned Rejected.
        setResult(Rejected);
        return Rejected;
    }
    if (!restoreProblem_.isEmpty())
        ui::message(parentWidget(), "留言文件缺失，且无法重新写入：" + restoreProblem_, {}, ui::Icon::Warning);
    return QDialog::exec();
}

void TfrmLY::changeFont() {
    std::optional<QFont> font;
    // When chooseFont is set it replaces the font dialog. A nullopt from it, or a cancelled
    // dialog, leaves font empty, and nothing changes.
    if (chooseFont) {
        font = chooseFont(edit_->currentFont());
    } else {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, edit_->currentFont(), this, "字体");
        if (ok) font = chosen;
    }
    if (!font) return;
    // The whole message, what is typed next included, takes the chosen font.
    QTextCharFormat format;
    format.setFont(*font);
    QTextCursor all(edit_->document());
    all.select(QTextCursor::Document);
    // mergeCharFormat applies only the font properties, so other character formatting stays.
    all.mergeCharFormat(format);
    edit_->setCurrentFont(*font);
}

void TfrmLY::save() {
    const QString problem = orders::saveMessageDocument(Session().AppDir, number_, *edit_->document());
    // On a failed write the dialog stays open with the text kept, so the user can retry.
    if (!problem.isEmpty()) {
        ui::message(this, "留言没有保存：" + problem, {}, ui::Icon::Warning);
        return;
    }
    ui::message(this, "留言 保存成功！");
    accept();
}

}  // namespace fv
