/*
 * Reads the shop's print switch and, only when it is on, previews the saved documents. A switch
 * that cannot be read is reported with the saved document's name and nothing is printed; the save
 * itself is left as it is.
 */
#include "ui/kit/print_after_save.h"

#include "settings/print_switches.h"
#include "ui/kit/message.h"

namespace fv::ui {

void previewAfterSave(QWidget* parent, Db& db, const QString& printSwitch, const std::vector<PrintRequest>& requests,
                      const QString& saved) {
    bool on = false;
    try {
        on = settings::myPrintB(db, printSwitch);
    } catch (const DbError& e) {
        message(parent, saved + " 已保存，但打印设置无法读取，没有打印：\n" + e.message(), {}, Icon::Warning);
        return;
    }
    if (on) previewDocuments(parent, db, requests, saved);
}

}  // namespace fv::ui
