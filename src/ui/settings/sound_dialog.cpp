/*
 * Lets the user play the current reminder sound, pick an MP3 file, listen to it and make it the
 * new reminder sound. chosen_ holds the picked file, and requireChoice() guards both listen() and
 * replace() against an empty choice. Playback and file choice go through the public chooseFile and
 * playSound hooks, which the constructor sets to a file dialog and the media player and which can
 * be replaced. The player is stopped when the dialog finishes and before each replace.
 */
#include "ui/settings/sound_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/session.h"
#include "settings/reminder_sound.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/sound.h"

namespace fv {

namespace {
// Read-only, since paths are only set through the open button.
QLineEdit* pathField(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setMinimumWidth(320);
    return e;
}
}  // namespace

TfrmSound::TfrmSound(Db&, QWidget* parent) : QDialog(parent), player_(new ui::SoundPlayer(this)) {
    setObjectName("TfrmSound");
    setWindowTitle("提醒声音设置");
    // currentFile_ is read once here and used only as the shown name; playCurrent() resolves the
    // sound to play anew on each call.
    currentFile_ = settings::reminderSoundFile(Session().AppDir);

    auto* current = new QGroupBox("当前声音", this);
    currentEdit_ = pathField(current, "currentEdit");
    currentEdit_->setText(QDir::toNativeSeparators(currentFile_));
    auto* playButton = ui::namedButton(current, "播放", "playButton");
    auto* currentRow = new QHBoxLayout(current);
    currentRow->addWidget(currentEdit_);
    currentRow->addWidget(playButton);

    auto* change = new QGroupBox("更换声音", this);
    chosenEdit_ = pathField(change, "chosenEdit");
    openButton_ = ui::namedButton(change, "打开", "openButton");
    auto* listenButton = ui::namedButton(change, "试听", "listenButton");
    auto* replaceButton = ui::namedButton(change, "替换", "replaceButton");
    auto* changeRow = new QHBoxLayout(change);
    changeRow->addWidget(chosenEdit_);
    changeRow->addWidget(openButton_);
    changeRow->addWidget(listenButton);
    changeRow->addWidget(replaceButton);

    auto* exitButton = ui::namedButton(this, "退出", "exitButton");
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(exitButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(current);
    layout->addWidget(change);
    layout->addLayout(bottom);

    connect(playButton, &QPushButton::clicked, this, &TfrmSound::playCurrent);
    connect(openButton_, &QPushButton::clicked, this, &TfrmSound::openFile);
    connect(listenButton, &QPushButton::clicked, this, &TfrmSound::listen);
    connect(replaceButton, &QPushButton::clicked, this, &TfrmSound::replace);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    // Closing the dialog in any way stops any sound still playing.
    connect(this, &QDialog::finished, player_, &ui::SoundPlayer::stop);

    // The hooks are assigned last, after the widgets they refer to exist.
    chooseFile = [this] { return QFileDialog::getOpenFileName(this, "打开", QString(), "mp3文件 (*.mp3)"); };
    playSound = [this](const QString& file) { return player_->play(file); };
}

void TfrmSound::play(const QString& file, const QString& shownName) {
    const ui::PlayResult result = playSound(file);
    // Playing is left alone; any other result is turned into a message that names the file as
    // shown to the user.
    if (result != ui::PlayResult::Playing) ui::message(this, ui::whyNotPlaying(result, shownName));
}

void TfrmSound::playCurrent() { play(ui::reminderSound(Session().AppDir), currentFile_); }

void TfrmSound::openFile() {
    // A hook set to nothing behaves like a cancelled file dialog.
    const QString file = chooseFile ? chooseFile() : QString();
    if (file.isEmpty()) return;  // the user cancelled: keep the earlier choice
    chosen_ = file;
    chosenEdit_->setText(QDir::toNativeSeparators(file));
}

bool TfrmSound::requireChoice() {
    if (!chosen_.isEmpty()) return true;
    ui::message(this, "请打开声音文件！");
    openButton_->setFocus();
    return false;
}

void TfrmSound::listen() {
    if (requireChoice()) play(chosen_, chosen_);
}

void TfrmSound::replace() {
    if (!requireChoice()) return;
    // The player may hold the current file open; let go of it before overwriting.
    player_->stop();
    QString error;
    if (!settings::replaceReminderSound(Session().AppDir, chosen_, &error)) {
        ui::message(this, "替换失败！" + error, "错误", ui::Icon::Error);
        return;
    }
    ui::message(this, "替换成功！");
    // Cleared after success, so a second replace needs a new file to be opened first.
    chosen_.clear();
    chosenEdit_->clear();
}

}  // namespace fv
