/*
 * Builds the reminder sound path under the home folder and replaces that file with a chosen one.
 * It reads the source whole, creates the folder, then writes through QSaveFile, so the old file is
 * replaced only on a complete commit.
 */
#include "settings/reminder_sound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace fv::settings {

// Plain concatenation, so appDir must end with a separator: "C:/fv/" gives "C:/fv/Music/1.mp3".
QString reminderSoundFile(const QString& appDir) { return appDir + "Music/1.mp3"; }

bool replaceReminderSound(const QString& appDir, const QString& chosenFile, QString* error) {
    auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    QFile source(chosenFile);
    if (!source.open(QIODevice::ReadOnly)) return fail("无法读取声音文件 " + chosenFile + "：" + source.errorString());
    // Read whole before writing, so that choosing the current sound itself is harmless.
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) return fail("无法读取声音文件 " + chosenFile + "：" + source.errorString());

    const QString target = reminderSoundFile(appDir);
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) return fail("无法建立文件夹 " + QFileInfo(target).absolutePath());
    QSaveFile out(target);
    // A short write or a failed commit discards the temporary file and leaves the old sound in
    // place.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail("无法写入 " + target + "：" + out.errorString());
    return true;
}

}  // namespace fv::settings
