#include "app/startup/shop_start.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTextStream>

#include "app/startup/maintenance.h"
#include "data/backup.h"
#include "data/home.h"
#include "data/sqlite_file.h"
#include "orders/message_recovery.h"
#include "session/check_gate.h"

namespace fv {

ShopStart::~ShopStart() = default;

QString ShopStart::runningNote() const { return home_ + "florvane.running"; }

std::optional<StartRefusal> ShopStart::open(const QString& commandLineHome) {
    try {
        home_ = resolveHome(commandLineHome);
        prepareHomeAndLog(home_);

        lock_ = std::make_unique<SingleInstance>(home_);
        if (!lock_->acquire()) {
            const SingleInstance::Holder h = lock_->holder();
            if (!lock_->error().isEmpty())
                return StartRefusal{QString("无法打开锁文件 %1（%2）。").arg(lock_->path(), lock_->error())};
            QString text = "Florvane 已经打开了！";
            if (h.pid > 0) text += QString("\n主机 %1 上的进程 %2 正在使用主目录 %3。").arg(h.host).arg(h.pid).arg(home_);
            return StartRefusal{text, true};
        }

        const bool uncleanStop = QFile::exists(runningNote());
        QFile note(runningNote());
        if (!note.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return StartRefusal{QString("主目录 %1 无法写入（%2）。").arg(home_, note.errorString())};
        QTextStream(&note) << "host=" << QSysInfo::machineHostName() << "\npid=" << QCoreApplication::applicationPid()
                           << "\nstarted=" << QDateTime::currentDateTime().toString(Qt::ISODate) << "\n";
        note.close();

        // What a killed copy left goes; a restore chosen in the last run takes the place of the
        // file before anything opens it.
        const DatabaseConfig config = readDatabaseConfig(home_);
        backup::removeUnfinishedCopies(QFileInfo(config.sqliteFile).absolutePath());
        if (!config.postgres) backup::applyStagedRestore(config.sqliteFile);
        db_ = std::make_unique<Db>(openHomeDatabase(home_));
        if (uncleanStop) {
            logLine("上次运行没有正常结束：检查数据库");
            checkIntegrity(*db_);
        }
        QString report;
        QTextStream out(&report);
        prepareDatabase(*db_, out);
        logLine(report.trimmed());
        // The check above has passed (or a clean stop needed none): the log-in may write.
        session::markDatabaseChecked();
        const orders::DocumentRecovery documents = orders::recoverMessageDocuments(*db_, home_, uncleanStop);
        if (documents.written > 0) logLine(QString("重新写入的留言文件：%1 个").arg(documents.written));
        for (const QString& problem : documents.problems) logLine("留言文件未能重新写入：" + problem);
        return std::nullopt;
    } catch (const DbError& e) {
        return StartRefusal{e.message()};
    } catch (const std::exception& e) {
        return StartRefusal{QString::fromUtf8(e.what())};
    }
}

void ShopStart::finish() {
    if (!lock_ || !lock_->held()) return;
    QFile::remove(runningNote());
    lock_->release();
}

}  // namespace fv
