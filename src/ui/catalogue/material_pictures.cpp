/*
 * Renames a material's picture and thumbnail files when an edit changes its code, under the
 * session's AppDir.
 */
#include "ui/catalogue/material_pictures.h"

#include "pictures/pictures.h"
#include "session/session.h"

namespace fv {

QString moveMaterialPictures(const QString& oldCode, const QString& newCode) {
    if (oldCode == newCode || oldCode.isEmpty()) return {};
    return pictures::renameItemPictures(Session().AppDir, pictures::kMaterialPrefix, oldCode, newCode);
}

}  // namespace fv
