// "性别或单位设置": the sexes, material units, arrangement units and delivery times, one list at
// a time; names are added with "保存" and deleted from the list's pop-up menu.
#pragma once

#include <QDialog>

#include "data/db.h"
#include "settings/small_lists.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace fv {

class TfrmBSex : public QDialog {
    Q_OBJECT
public:
    TfrmBSex(Db& db, QWidget* parent);

public slots:
    void save();
    // Deletes the selected row after confirmation; nothing without the delete right.
    void deleteSelected();

private:
    void showKind(settings::SmallList kind);
    void refresh();
    const settings::SmallListInfo& info() const { return settings::smallListInfo(kind_); }

    Db& db_;
    settings::SmallList kind_ = settings::SmallList::Sex;
    QGroupBox* group_;
    QLabel* label_;
    QLineEdit* nameEdit_;
    QTableWidget* table_;
    QAction* deleteAction_;
};

}  // namespace fv
