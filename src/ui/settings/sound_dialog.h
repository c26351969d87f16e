// "提醒声音设置": plays the current reminder sound, and replaces it by an MP3 file the user
// chooses and has listened to.
#pragma once

#include <QDialog>
#include <functional>

#include "data/db.h"

class QLineEdit;
class QPushButton;

namespace fv {

namespace ui {
class SoundPlayer;
}

class TfrmSound : public QDialog {
    Q_OBJECT
public:
    TfrmSound(Db& db, QWidget* parent);

    // Asks for the file to use; the default opens a file dialog. Empty: nothing chosen.
    std::function<QString()> chooseFile;

public slots:
    void playCurrent();
    void openFile();
    void listen();
    void replace();

private:
    bool requireChoice();

    QString currentFile_;
    QString chosen_;
    QLineEdit* currentEdit_;
    QLineEdit* chosenEdit_;
    QPushButton* openButton_;
    ui::SoundPlayer* player_;
};

}  // namespace fv
