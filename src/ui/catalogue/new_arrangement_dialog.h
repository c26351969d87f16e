// "新增花艺": a quick add from the order entry's item lookup. The form of the arrangement entry
// without florist, production and prints; the materials' purchase prices stay and the cost is
// the bill's total. exec() returns Accepted after a save, and savedId() is the new arrangement,
// which the caller puts on its order line.
#pragma once

#include <QDialog>

#include "data/db.h"

namespace fv {

class ArrangementForm;

class TfrmNewSP : public QDialog {
    Q_OBJECT
public:
    TfrmNewSP(Db& db, QWidget* parent);

    qint64 savedId() const { return savedId_; }
    ArrangementForm* form() const { return form_; }

public slots:
    void save();

private:
    Db& db_;
    ArrangementForm* form_;
    qint64 savedId_ = 0;
};

}  // namespace fv
