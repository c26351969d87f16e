// The documents a save prints when the shop's print switch (打印设置) for them is on, opened in one
// preview after the save. The save stands whatever happens here.
#pragma once

#include <QString>
#include <vector>

#include "data/db.h"
#include "ui/kit/document_printing.h"

class QWidget;

namespace fv::ui {

// When the switch (a BPrint column, "HC_JH") is on, shows the documents in one preview. A switch
// that cannot be read, or a document that cannot be read, is said with `saved` ("花材进货
// 241205-001") so that the message tells the document stays saved.
void previewAfterSave(QWidget* parent, Db& db, const QString& printSwitch, const std::vector<PrintRequest>& requests,
                      const QString& saved);

}  // namespace fv::ui
