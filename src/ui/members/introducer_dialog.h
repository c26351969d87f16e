// 介绍人管理 (opened without blocking from member management's pop-up): the member's introducer
// and the reward given to the introducer. A member without a live record gets an introducer found
// by card number (Enter or double-click in the card box) and a reward, saved with 保存; a member
// with one sees it locked, and 删除 withdraws it after asking (and asks again when taking the
// reward back would leave the introducer's stored value or points below zero).
#pragma once

#include <QDialog>

#include "data/db.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace fv {

class TfrmCustom_JSR : public QDialog {
    Q_OBJECT
public:
    TfrmCustom_JSR(Db& db, qint64 cid, QWidget* parent = nullptr);

public slots:
    // Looks up the introducer the card box means.
    void findIntroducer();
    void save();
    void withdraw();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMember();
    void showRecord();
    void showIntroducer(qint64 cid, const QStringList& fields);

    Db& db_;
    qint64 cid_;
    qint64 introducerId_ = 0;
    qint64 recordId_ = 0;
    QLineEdit *card_, *name_, *sex_, *birthday_, *phone_, *address_;
    QGroupBox *introducerGroup_, *rewardGroup_;
    QLineEdit *introducerCard_, *introducerName_, *introducerSex_, *introducerPhone_;
    QLineEdit *money_, *points_, *remark_;
    QComboBox *handler_, *approver_;
    QPushButton *save_, *delete_;
};

}  // namespace fv
