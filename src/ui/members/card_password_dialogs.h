// The member card password dialogs. 会员密码验证 (TfrmCheckPass) asks for the password before a
// payment from the card: passed() tells the caller whether it was confirmed, whichever way the
// dialog was closed. The change dialog (TfrmC_Pass) asks for the old password once (the shop's
// default for a member without a password of their own, as the dialog says), the new one twice,
// and stores the new one hashed; a user with the delete right may leave the old one out, and the
// log then records who set it. Both go through the card password check, so its limit on wrong
// tries in a row holds here too.
#pragma once

#include <QDialog>

#include "data/db.h"

class QLineEdit;

namespace fv {

class TfrmCheckPass : public QDialog {
    Q_OBJECT
public:
    TfrmCheckPass(Db& db, qint64 cid, QWidget* parent = nullptr);
    bool passed() const { return passed_; }

public slots:
    void confirm();

private:
    Db& db_;
    qint64 cid_;
    QLineEdit* password_;
    bool passed_ = false;
};

class TfrmC_Pass : public QDialog {
    Q_OBJECT
public:
    TfrmC_Pass(Db& db, qint64 cid, QWidget* parent = nullptr);

public slots:
    void confirm();

private:
    Db& db_;
    qint64 cid_;
    QLineEdit *old_, *new_, *confirm_;
};

}  // namespace fv
