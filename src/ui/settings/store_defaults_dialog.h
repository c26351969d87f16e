// "默认项设置": the entries the store's new orders and documents start with. Saving ends the
// program, since the defaults are read at log-in.
#pragma once

#include <QDialog>
#include <QList>

#include "data/db.h"

class QComboBox;

namespace fv {

class TfrmStore_S : public QDialog {
    Q_OBJECT
public:
    TfrmStore_S(Db& db, QWidget* parent);

public slots:
    void save();

private:
    Db& db_;
    QList<QComboBox*> boxes_;  // in the order of settings::storeDefaultColumns()
};

}  // namespace fv
