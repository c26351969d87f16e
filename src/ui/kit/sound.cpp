/*
 * Picks the reminder sound file, turns a PlayResult into the message the user sees, and plays
 * files through one media player. SoundPlayer makes that player on its first play and keeps it as
 * its child. Without FLORVANE_SOUND, play only checks that the file exists and then reports
 * NoSoundSupport, and stop does nothing.
 */
#include "ui/kit/sound.h"

#include <QDir>
#include <QFile>

#include "settings/reminder_sound.h"

#ifdef FLORVANE_SOUND
#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#endif

namespace fv::ui {

QString reminderSound(const QString& appDir) {
    const QString own = settings::reminderSoundFile(appDir);
    return QFile::exists(own) ? own : kBuiltInChime;
}

QString whyNotPlaying(PlayResult result, const QString& file) {
    switch (result) {
    case PlayResult::Playing: return {};
    case PlayResult::NoFile: return "没有找到声音文件 " + QDir::toNativeSeparators(file) + "，无法播放！";
    case PlayResult::NoAudioOutput: return "没有找到可以播放声音的音频设备，无法播放！";
    case PlayResult::NoSoundSupport: return "本程序编译时没有声音支持，无法播放！";
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

PlayResult SoundPlayer::play(const QString& file) {
    // Checked before the audio device, so a missing file reports NoFile even when no device
    // exists.
    if (!QFile::exists(file)) return PlayResult::NoFile;
#ifdef FLORVANE_SOUND
    // Without an audio device there is nothing to play on; the media player is not even made.
    if (QMediaDevices::audioOutputs().isEmpty()) return PlayResult::NoAudioOutput;
    // Made once and reused, so each new source replaces whatever played before.
    if (!player_) {
        auto* player = new QMediaPlayer(this);
        player->setAudioOutput(new QAudioOutput(player));
        player_ = player;
    }
    auto* player = static_cast<QMediaPlayer*>(player_);
    // The media player reads a resource (":/…") through its "qrc:" address.
    player->setSource(file.startsWith(":/") ? QUrl("qrc" + file) : QUrl::fromLocalFile(file));
    player->play();
    return PlayResult::Playing;
#else
    return PlayResult::NoSoundSupport;
#endif
}

void SoundPlayer::stop() {
#ifdef FLORVANE_SOUND
    if (auto* player = static_cast<QMediaPlayer*>(player_)) {
        player->stop();
        // Clearing the source releases the file.
        player->setSource(QUrl());
    }
#endif
}

}  // namespace fv::ui
