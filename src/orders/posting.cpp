#include "orders/posting.h"

namespace fv::orders {

PostResult post(Db&, const Order&, const PostingContext&) { return {{}, 0, {"尚未完成", {}}}; }
qint64 SaveUO_SK(Db&, const QString&, const Receipt&, const QString&, const QString&, const Actor&) { return 0; }
void deleteReceipt(Db&, qint64) {}
void mySaveDD_HC(Db&, const QString&) {}
QStringList writeOrderFiles(const QString&, const QString&, const Order&) { return {}; }

}  // namespace fv::orders
