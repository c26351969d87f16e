// Where 帮助 → 帮助 finds the user guide (an HTML page with its pictures beside it).
#pragma once

#include <QString>

namespace fv {

// The first guide that exists: the home folder's own Help/index.html, the installed guide
// (share/florvane/help beside the program's bin folder), then the guide of the source tree a
// program run from its build folder was built from. Empty when there is none.
QString userGuideFile(const QString& home);

}  // namespace fv
