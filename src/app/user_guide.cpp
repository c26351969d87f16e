/*
 * Finds the user guide by trying fixed candidate paths in order and returning the first one that
 * is a regular file.
 */
#include "app/user_guide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace fv {

QString userGuideFile(const QString& home) {
    const QStringList candidates = {
        QDir(home).filePath("Help/index.html"),
        QDir(QCoreApplication::applicationDirPath()).filePath("../share/florvane/help/index.html"),
#ifdef FLORVANE_SOURCE_GUIDE
        QStringLiteral(FLORVANE_SOURCE_GUIDE),
#endif
    };
    for (const QString& file : candidates)
        if (QFileInfo(file).isFile()) return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    return {};
}

}  // namespace fv
