/*
 * Starts a detached copy from ui::restartCommand(), whose first element is the program; empty
 * means no restart.
 */
#include "app/restart.h"

#include <QProcess>
#include <QStringList>

#include "ui/kit/message.h"

namespace fv {

bool startAgainIfAsked() {
    const QStringList command = ui::restartCommand();
    if (command.isEmpty()) return false;
    return QProcess::startDetached(command.front(), command.mid(1));
}

}  // namespace fv
