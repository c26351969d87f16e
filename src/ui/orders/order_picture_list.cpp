/*
 * Sets up the shared picture list for orders: pictures under the order prefix for UOrder rows
 * within the live-orders-of-own-store scope, narrowed further by the caller's condition. Frames
 * are 216 × 234 and placed 224 × 240 apart, which leaves an 8-pixel gap across and a 6-pixel gap
 * down.
 */
#include "ui/orders/order_picture_list.h"

#include "pictures/pictures.h"
#include "ui/orders/order_lists.h"

namespace fv {

TfrmP_DD::TfrmP_DD(Db& db, const SqlFragment& condition, QWidget* parent)
    : PictureList(db,
                  {.caption = "订单图片列表",
                   .prefix = pictures::kOrderPrefix,
                   .table = "UOrder",
                   .condition = ui::liveOrdersOfOwnStore(),
                   .perRow = 4,
                   .frame = {216, 234},
                   .pitch = {224, 240},
                   .nameColumn = {}},
                  condition, parent) {
    setObjectName("TfrmP_DD");
}

}  // namespace fv
