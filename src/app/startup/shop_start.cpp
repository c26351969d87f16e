#include "app/startup/shop_start.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTextStream>

#include "app/startup/checked_day.h"
#include "app/startup/maintenance.h"
#include "data/backup.h"
#include "data/home.h"
#include "data/sqlite_file.h"
#include "orders/message_recovery.h"
#include "session/check_gate.h"

namespace fv {

ShopStart::~ShopStart() { stopCheck(); }

QString ShopStart::runningNote() const { return home_ + "florvane.running"; }

std::optional<StartRefusal> ShopStart::open(const QString& commandLineHome, const QDate& today) {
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

        uncleanStop_ = QFile::exists(runningNote());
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
        today_ = today;
        if (!config.postgres) sqliteFile_ = config.sqliteFile;
        checkDue_ = !config.postgres && (uncleanStop_ || lastCheckedDay(home_, sqliteFile_) != today_);
        // Bringing a current database up to date only reads; an upgrade checks the file itself
        // before its first write.
        QString report;
        QTextStream out(&report);
        try {
            prepareDatabase(*db_, out);
        } catch (const DbError&) {
            // A file too damaged to read its schema: the check says so in its own words.
            if (checkDue_) checkSqliteFile(sqliteFile_);
            throw;
        }
        logLine(report.trimmed());
        if (checkDue_) return std::nullopt;
        return databaseSound();
    } catch (const DbError& e) {
        return StartRefusal{e.message()};
    } catch (const std::exception& e) {
        return StartRefusal{QString::fromUtf8(e.what())};
    }
}

std::optional<StartRefusal> ShopStart::databaseSound() {
    try {
        session::markDatabaseChecked();
        const orders::DocumentRecovery documents = orders::recoverMessageDocuments(*db_, home_, uncleanStop_);
        if (documents.written > 0) logLine(QString("重新写入的留言文件：%1 个").arg(documents.written));
        for (const QString& problem : documents.problems) logLine("留言文件未能重新写入：" + problem);
        return std::nullopt;
    } catch (const DbError& e) {
        return StartRefusal{e.message()};
    } catch (const std::exception& e) {
        return StartRefusal{QString::fromUtf8(e.what())};
    }
}

void ShopStart::checkInBackground(CheckDone done) {
    if (!checkDue_ || checkThread_.joinable()) return;
    logLine(uncleanStop_ ? "上次运行没有正常结束：检查数据库" : "今天第一次启动：检查数据库");
    checkReceiver_ = std::make_unique<QObject>();
    // The answer is delivered to the receiver; once the receiver is gone (after the thread has
    // been stopped and joined), a late answer is dropped with it.
    const auto deliver = [this, done](std::optional<StartRefusal> refusal) {
        if (!refusal) {
            checkDue_ = false;
            noteCheckedDay(home_, sqliteFile_, today_);
            refusal = databaseSound();
        }
        done(refusal);
    };
    checkThread_ = std::thread([this, deliver, file = sqliteFile_, receiver = checkReceiver_.get()] {
        std::optional<StartRefusal> refusal;
        try {
            if (!checkSqliteFile(file, [this] { return stopCheck_.load(); })) return;
        } catch (const DbError& e) {
            refusal = StartRefusal{e.message()};
        }
        QMetaObject::invokeMethod(receiver, [deliver, refusal] { deliver(refusal); }, Qt::QueuedConnection);
    });
}

void ShopStart::stopCheck() {
    stopCheck_ = true;
    if (checkThread_.joinable()) checkThread_.join();
    checkReceiver_.reset();
}

void ShopStart::finish() {
    if (!lock_ || !lock_->held()) return;
    stopCheck();
    // The check an unclean stop asked for has not passed: the next start owes it still.
    if (!(uncleanStop_ && checkDue_)) QFile::remove(runningNote());
    lock_->release();
}

}  // namespace fv
