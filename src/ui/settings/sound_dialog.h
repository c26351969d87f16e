// "提醒声音设置": plays the current reminder sound (the built-in chime while the home folder has
// none), and replaces it by an MP3 file the user chooses and has listened to. When nothing can
// be played it says why.
#pragma once

#include <QDialog>
#include <functional>

#include "data/db.h"
#include "ui/kit/sound.h"

class QLineEdit;
class QPushButton;

namespace fv {


class TfrmSound : public QDialog {
    Q_OBJECT
public:
    TfrmSound(Db& db, QWidget* parent);

    // Asks for the file to use; the default opens a file dialog. Empty: nothing chosen.
    std::function<QString()> chooseFile;
    // Plays a file or resource; the default uses the media player.
    std::function<ui::PlayResult(const QString& file)> playSound;

public slots:
    void playCurrent();
    void openFile();
    void listen();
    void replace();

private:
    bool requireChoice();
    void play(const QString& file, const QString& shownName);

    QString currentFile_;
    QString chosen_;
    QLineEdit* currentEdit_;
    QLineEdit* chosenEdit_;
    QPushButton* openButton_;
    ui::SoundPlayer* player_;
};

}  // namespace fv
