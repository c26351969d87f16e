// The shape the backup and restore dialogs share: a few lines of guidance, a read-only field
// holding the chosen file, and the buttons "选择路径", the dialog's action and "退出"; and a
// progress window for their long work.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

#include "data/backup.h"

class QLineEdit;

namespace fv {

class FileTaskDialog : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        const char* objectName;
        QString caption;
        QStringList guidance;  // one label per line
        QString fieldLabel;
        QString action;        // the action button's caption
        const char* actionName;
    };

    // The file the field shows; empty when none is chosen.
    QString chosenFile() const;

public slots:
    // Opens the system's chooser; what it gives goes into the field (nothing on cancel).
    virtual void choose() = 0;
    virtual void act() = 0;

protected:
    FileTaskDialog(QWidget* parent, const Texts& texts);
    void setChosenFile(const QString& file);

    // Runs work with a progress window that keeps the windows painted; the work reports through
    // the callback it gets, which answers false once the user has cancelled. Returns the error
    // of a failed run, empty when it succeeded.
    QString runWithProgress(const std::function<void(const backup::Progress&)>& work);

private:
    QLineEdit* field_;
};

}  // namespace fv
