// The SMS settings: "短信接口设置" (the gateway's address, account, write-only password, signing
// key and channel) and "短信设置" (the named message texts).
#pragma once

#include <QDialog>

#include "data/db.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QTableView;

namespace fv {

// The password field is never filled: left empty, the stored password stays. The address may be
// https (the certificate is checked); for an http address a note says that requests then travel
// unencrypted. Saved settings apply from the next sending on, on every workstation.
class TfrmSMS1 : public QDialog {
    Q_OBJECT
public:
    TfrmSMS1(Db& db, QWidget* parent = nullptr);

public slots:
    void save();

private:
    void showAddressNote();

    Db& db_;
    QLineEdit* address_;
    QLineEdit* account_;
    QLineEdit* password_;
    QLineEdit* signKey_;
    QLineEdit* channel_;
    QLabel* addressNote_;
};

// Texts are added and deleted, never edited.
class TfrmSMS2 : public QDialog {
    Q_OBJECT
public:
    TfrmSMS2(Db& db, QWidget* parent = nullptr);

public slots:
    void addNew();
    void save();
    void removeSelected();

private:
    void reload();

    Db& db_;
    QStandardItemModel* model_;
    QTableView* grid_;
    QLineEdit* name_;
    QPlainTextEdit* value_;
};

}  // namespace fv
