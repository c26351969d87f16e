// Plays short sound files (the reminder sound, its preview in the sound settings) through Qt
// Multimedia when the program is built with it and an audio output exists; silent otherwise.
#pragma once

#include <QObject>
#include <QString>

namespace fv::ui {

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayer(QObject* parent = nullptr);
    // Starts playing the file (stopping whatever played before).
    void play(const QString& file);
    // Stops and lets go of the file, so that it can be overwritten.
    void stop();

private:
    QObject* player_ = nullptr;  // the media player, made on first use
};

}  // namespace fv::ui
