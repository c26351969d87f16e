/*
 * Opens the home folder's database; when a configured server fails, the error message gains the
 * settings file's path and the command that switches back to the local database.
 */
#include "app/startup/home_database.h"

#include <QDir>

#include "data/home.h"

namespace fv {

Db openHomeDatabaseExplained(const QString& home) {
    const DatabaseConfig config = readDatabaseConfig(home);
    try {
        return openHomeDatabase(home);
    } catch (const DbError& e) {
        // For a local database, the error is rethrown unchanged. Only server homes get the added
        // hint, with the home path in native separators.
        if (!config.postgres) throw;
        throw DbError(e.message() + QString("\n\n这个主目录的设置文件 %1 指定使用这台服务器。要改回使用本机数据库，请运行：\n"
                                            "florvane --home \"%2\" --use-local")
                                        .arg(settingsFile(home), QDir::toNativeSeparators(home)));
    }
}

}  // namespace fv
