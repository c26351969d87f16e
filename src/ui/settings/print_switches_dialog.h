// "打印设置" (menu "默认打印设置"): this computer's printers (kept in the home folder's settings
// file) and which documents the entry screens print right after saving (kept in the database for
// every workstation). Saving ends the program, since the switches are read at log-in.
#pragma once

#include <QDialog>
#include <QMap>

#include "data/db.h"

class QCheckBox;

namespace fv {

class LocalPrintersBox;

class TfrmBPrint : public QDialog {
    Q_OBJECT
public:
    TfrmBPrint(Db& db, QWidget* parent);

public slots:
    void save();

private:
    Db& db_;
    LocalPrintersBox* printers_;
    QMap<QString, QCheckBox*> boxes_;  // column → its check box
};

}  // namespace fv
