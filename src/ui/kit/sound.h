// Plays short sounds (the reminder sound, its preview in the sound settings) through Qt
// Multimedia when the program is built with it and an audio output exists. The reminder is the
// home folder's Music/1.mp3, or the chime built into the program when that file is missing.
#pragma once

#include <QObject>
#include <QString>

namespace fv::ui {

// The chime in the program's resources (made by tools/gen_chime.py).
inline const QString kBuiltInChime = QStringLiteral(":/sounds/chime.wav");

// The reminder sound to play: the home folder's Music/1.mp3 when it exists, else the chime.
QString reminderSound(const QString& appDir);

// What came of a request to play.
enum class PlayResult { Playing, NoFile, NoAudioOutput, NoSoundSupport };

// The message telling why nothing plays (empty for Playing).
QString whyNotPlaying(PlayResult result, const QString& file);

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayer(QObject* parent = nullptr);
    // Starts playing the file, a path or a resource (stopping whatever played before).
    PlayResult play(const QString& file);
    // Stops and lets go of the file, so that it can be overwritten.
    void stop();

private:
    QObject* player_ = nullptr;  // the media player, made on first use
};

}  // namespace fv::ui
