// The material catalogue (BHC): codes, the checks and duplicate rules of the material forms,
// saving, the quick add of the entry screens, and soft deletion. A material is never removed:
// documents, stock rows and bills of materials refer to it, and its code must not come back.
// Enabling and disabling is myState (data/services.h) on "BHC".
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "data/actor.h"
#include "data/db.h"
#include "data/money.h"
#include "data/problem.h"

namespace fv::stock {

inline const QString LiveMaterial = QStringLiteral("theDel = '否'");

// What the material forms edit, as typed.
struct MaterialFields {
    QString theNum;   // code
    QString theType;  // category
    QString theName;
    QString theUnit;
    QString theJJ;    // purchase price
    QString theFJ;    // sale price
    QString Remark;
    // The code box still holds the proposal shown (proposedMaterialCode): a new material takes
    // the next code at its save, which is the proposal unless another save took it meanwhile.
    bool drawCode = false;
};

// A stored material, for the forms and for filling a picked line.
struct Material {
    qint64 id = 0;
    QString theNum, theType, theName, theUnit, Remark, theState, theDate;
    Money theJJ, theFJ;
};

// The form a save comes from: the forms word the unit message differently and only the quick add
// looks for the same name and unit (before the code).
enum class MaterialForm {
    CatalogueNew,  // a new row of the catalogue screen
    Edit,          // an edited row of the catalogue screen, or the edit dialog
    QuickAdd,      // the quick add of the entry screens and of the order entry
};

// The next material code for the work date ("yyyy-mm-dd"): "1" + yymm + a five-digit counter
// over the month's materials, live or deleted; a code once given is never given again.
QString newMaterialCode(Db& db, const QString& workDate);
// The code newMaterialCode would give now, taking nothing: what a form proposes.
QString proposedMaterialCode(Db& db, const QString& workDate);

std::optional<Material> readMaterial(Db& db, qint64 id);

// The form checks in their order (category, name, unit, purchase price, sale price), then the
// code, the prices as amounts not below 0 and the widths of the texts. No database access.
Problem checkMaterial(const MaterialFields& f, MaterialForm form);

// Another live material (not `exceptId`) with the code ("花材编号 添加重复！"); an edit is checked
// only when it changed the code. The quick add alone also refuses a live material with the same
// name and unit ("花材 添加重复！"), asked first: the catalogue keeps two grades of one flower
// under one name and unit.
Problem findDuplicateMaterial(Db& db, const MaterialFields& f, qint64 exceptId, MaterialForm form);

// Two workstations adding the same code at once must not both pass the duplicate check: every
// transaction that checks material codes and then writes calls this first. On PostgreSQL it takes
// a lock held until the transaction ends; SQLite has one writer anyway.
void lockMaterialSaves(Db& db);

struct MaterialSave {
    qint64 id = 0;
    Problem problem;
    QString code;  // the code saved
};

// The whole save of a material form in one transaction: checks, duplicates, then an insert of
// a live, enabled material dated the work date (id 0; with drawCode under the code drawn then)
// or an update of the edited fields. thePY is rewritten from the name.
MaterialSave saveMaterial(Db& db, qint64 id, const MaterialFields& f, const Actor& actor, MaterialForm form);

// Inserts a live, enabled material dated the work date, thePY from the name; the caller has
// checked the fields (prices are amounts). Returns the new ID.
qint64 insertMaterial(Db& db, const MaterialFields& f, const Actor& actor);

// Soft deletion of the listed materials (theDel = '是'), one or a whole list, in one
// transaction. Returns how many live rows were deleted.
int deleteMaterials(Db& db, const QList<qint64>& ids);

}  // namespace fv::stock
