// "花艺录入": adds an arrangement with its bill of materials under a new code. Each bill line's
// price becomes its material's purchase price. After the save the chosen picture is stored, and
// the screen says so, prints the arrangement's ticket when 打印小票 is ticked, and closes.
// Recording the production of the new arrangement, and printing its sheet, are shown but not open
// yet.
#pragma once

#include <QDialog>

#include "data/db.h"

class QCheckBox;

namespace fv {

class ArrangementForm;

class TfrmSP_In : public QDialog {
    Q_OBJECT
public:
    TfrmSP_In(Db& db, QWidget* parent);

    ArrangementForm* form() const { return form_; }

public slots:
    void save();

private:
    Db& db_;
    ArrangementForm* form_;
    QCheckBox* receiptBox_;
    QCheckBox* sheetBox_;
};

}  // namespace fv
