/*
 * Base of the file-task dialogs: it lays out the guidance labels, a read-only path field and the
 * buttons, and sends the action and 选择路径 clicks to the subclass's act() and choose(). The field
 * shows native separators, while chosenFile and setChosenFile convert at that boundary, so
 * subclasses always handle forward-slash paths. runWithProgress turns a DbError thrown by the work
 * into the message it returns.
 */
#include "ui/maintenance/file_task_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/kit/form_helpers.h"

namespace fv {

FileTaskDialog::FileTaskDialog(QWidget* parent, const Texts& texts) : QDialog(parent) {
    setObjectName(texts.objectName);
    setWindowTitle(texts.caption);
    auto* layout = new QVBoxLayout(this);
    for (const QString& line : texts.guidance) layout->addWidget(new QLabel(line, this));
    auto* row = new QHBoxLayout;
    field_ = new QLineEdit(this);
    field_->setObjectName("pathEdit");
    // Read-only, so the path only ever comes from the chooser through setChosenFile.
    field_->setReadOnly(true);
    field_->setMinimumWidth(360);
    row->addWidget(new QLabel(texts.fieldLabel, this));
    row->addWidget(field_);
    layout->addLayout(row);
    auto* buttons = ui::dialogButtons(this, texts.action, texts.actionName, [this] { act(); });
    auto* chooseButton = ui::namedButton(this, "选择路径", "chooseButton");
    connect(chooseButton, &QPushButton::clicked, this, [this] { choose(); });
    buttons->insertWidget(1, chooseButton);
    layout->addLayout(buttons);
}

QString FileTaskDialog::chosenFile() const { return QDir::fromNativeSeparators(field_->text()); }

void FileTaskDialog::setChosenFile(const QString& file) { field_->setText(QDir::toNativeSeparators(file)); }

QString FileTaskDialog::runWithProgress(const std::function<void(const backup::Progress&)>& work) {
    // A 0..0 range shows a busy bar with no percentage; the window appears only if the work lasts
    // longer than 500 ms.
    QProgressDialog progress(windowTitle(), "取消", 0, 0, this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    try {
        work([&](const QString& status) {
            progress.setLabelText(status);
            // Events are processed on each report so the windows repaint and a click on 取消 is
            // seen; the answer tells the work whether to go on.
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
        return {};
    } catch (const DbError& e) {
        return e.message();
    }
}

}  // namespace fv
