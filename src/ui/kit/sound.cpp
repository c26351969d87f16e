#include "ui/kit/sound.h"

#ifdef FLORVANE_SOUND
#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#endif

namespace fv::ui {

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

void SoundPlayer::play(const QString& file) {
#ifdef FLORVANE_SOUND
    // Without an audio device there is nothing to play on; the media player is not even made.
    if (QMediaDevices::audioOutputs().isEmpty()) return;
    if (!player_) {
        auto* player = new QMediaPlayer(this);
        player->setAudioOutput(new QAudioOutput(player));
        player_ = player;
    }
    auto* player = static_cast<QMediaPlayer*>(player_);
    player->setSource(QUrl::fromLocalFile(file));
    player->play();
#else
    Q_UNUSED(file);
#endif
}

void SoundPlayer::stop() {
#ifdef FLORVANE_SOUND
    if (auto* player = static_cast<QMediaPlayer*>(player_)) {
        player->stop();
        player->setSource(QUrl());
    }
#endif
}

}  // namespace fv::ui
