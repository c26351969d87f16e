// The picture files of a material whose code was changed by an edit follow the new code, so that
// the material keeps its picture.
#pragma once

#include <QString>

namespace fv {

// Moves the material's picture and thumbnail from the old code's names to the new one's; nothing
// to do when the code is the same or the old code is empty. Returns the message to show, or ''.
QString moveMaterialPictures(const QString& oldCode, const QString& newCode);

}  // namespace fv
