// "花艺录入": adds an arrangement with its bill of materials under a new code. Each bill line's
// price becomes its material's purchase price. After the save the chosen picture is stored, and
// the screen says so, prints the arrangement's ticket when 打印小票 is ticked, and closes.
// With 保存制作信息 ticked the save also records a production of the new arrangement (its materials
// out of 花材仓库, the arrangements into 花艺仓库) in the same transaction
// (documents/production.h): a refusal of either leaves nothing saved and the screen open.
#pragma once

#include <QDialog>

#include "data/db.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;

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
    QGroupBox* productionBox();

    Db& db_;
    ArrangementForm* form_;
    QGroupBox* production_;
    QDateEdit* productionDate_;
    QComboBox *materialWarehouse_, *arrangementWarehouse_;
    QLineEdit* quantity_;
    QCheckBox* receiptBox_;
    QCheckBox* sheetBox_;
};

}  // namespace fv
