// "<user> 选择门店": ticks the further stores whose data a user may view. Opened from the user
// screen for the selected user; never offers the operator's own store.
#pragma once

#include <QDialog>

#include "data/db.h"

class QListWidget;

namespace fv {

class TfrmMDLevel : public QDialog {
    Q_OBJECT
public:
    TfrmMDLevel(Db& db, const QString& user, QWidget* parent);

public slots:
    void save();

private:
    Db& db_;
    QString user_;
    QListWidget* list_;
};

}  // namespace fv
