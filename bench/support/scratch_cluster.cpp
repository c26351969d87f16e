#include "support/scratch_cluster.h"

#include <QFile>
#include <QProcess>
#include <cstdlib>

namespace fv::bench {

namespace {
QString script() { return QStringLiteral(FLORVANE_SOURCE_DIR "/scripts/pg-cluster.sh"); }
}  // namespace

ScratchCluster::ScratchCluster(int port) : port_(port) {
    if (QProcess::execute("bash", {script(), "start", dir_.path(), QString::number(port)}) != 0)
        throw DbError(QString("the throwaway PostgreSQL server did not start on port %1").arg(port));
}

// Also run from a static object's destructor after the application object is gone, so not
// through QProcess.
ScratchCluster::~ScratchCluster() {
    std::system(("bash '" + script() + "' stop '" + dir_.path() + "'").toLocal8Bit().constData());
}

pid_t ScratchCluster::mainProcess() const {
    QFile file(dir_.path() + "/data/postmaster.pid");
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return pid_t(file.readLine().trimmed().toLong());
}

}  // namespace fv::bench
