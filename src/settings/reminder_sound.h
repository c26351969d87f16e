// The reminder sound the main window plays when reminders are due: Music/1.mp3 in the home
// folder, replaced by a file the user chooses.
#pragma once

#include <QString>

namespace fv::settings {

// The sound file of the home folder (appDir ends with a separator).
QString reminderSoundFile(const QString& appDir);

// Copies the chosen file over the reminder sound, creating the Music folder when missing. The
// old sound stays whole until the new one is completely written. On failure returns false and,
// when asked, the reason.
bool replaceReminderSound(const QString& appDir, const QString& chosenFile, QString* error = nullptr);

}  // namespace fv::settings
