// 订单图片列表: the thumbnails of the live orders of the user's store that meet order management's
// current filter, four to a row (216 × 234 frames around 200 × 200 thumbnails), each captioned
// with its order number, in the order they were taken. A click opens the order's picture.
#pragma once

#include "ui/catalogue/picture_list.h"

namespace fv {

class TfrmP_DD : public ui::PictureList {
    Q_OBJECT
public:
    TfrmP_DD(Db& db, const SqlFragment& condition, QWidget* parent = nullptr);
};

}  // namespace fv
