// The printed documents of a screen's print item or of a save: read by kind and number, shown in
// one print preview (on the document printer of 打印设置) in the order asked for.
#pragma once

#include <QString>
#include <vector>

#include "data/db.h"
#include "print/printed_documents.h"

class QWidget;

namespace fv::ui {

struct PrintRequest {
    QString kind;    // a name of print::printedKinds()
    QString number;  // the document's number (an arrangement's code)
};

// The moment of printing now, with the session's work date (today when it has none).
print::PrintMoment printMoment();

// Reads the documents and shows them in one preview, each starting on a new page. A number that
// names no live document, or a database that cannot be read, is said (after a save, `saved`
// names the saved document so that the message says it stays saved) and the rest still shows.
// Returns false when nothing could be shown.
bool previewDocuments(QWidget* parent, Db& db, const std::vector<PrintRequest>& requests, const QString& saved = {});

}  // namespace fv::ui
