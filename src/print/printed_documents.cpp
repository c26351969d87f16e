/*
 * Joins the order kinds and the sheet kinds into one list, built on first use, and looks a kind up
 * by its command-line name.
 */
#include "print/printed_documents.h"

#include <QStringList>

namespace fv::print {

const std::vector<PrintedKind>& printedKinds() {
    static const std::vector<PrintedKind> kinds = [] {
        std::vector<PrintedKind> all = orderDocumentKinds();
        for (PrintedKind& kind : documentSheetKinds()) all.push_back(std::move(kind));
        return all;
    }();
    return kinds;
}

// Linear search by exact name, returning nullptr when none matches; the pointer stays valid
// because it points into the function-static list.
const PrintedKind* printedKindNamed(const QString& name) {
    for (const PrintedKind& kind : printedKinds())
        if (kind.name == name) return &kind;
    return nullptr;
}

QString printedKindNames() {
    QStringList names;
    for (const PrintedKind& kind : printedKinds()) names << kind.name;
    return names.join('|');
}

}  // namespace fv::print
