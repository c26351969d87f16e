// "<name> 的纪念日管理": the anniversaries of one member (a list ordered by day, and the day and
// what it is, added, modified or deleted here). Opened from the member management screen and
// from the new-member dialog.
#pragma once

#include <QDialog>

#include "data/db.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace fv {

namespace ui {
class QueryModel;
}

class TfrmC_JN : public QDialog {
    Q_OBJECT
public:
    TfrmC_JN(Db& db, qint64 cid, QWidget* parent);

    enum class Mode { Browsing, Adding, Modifying };
    Mode mode() const { return mode_; }

public slots:
    void addDay();
    void modifyDay();
    void saveDay();
    void cancelEdit();
    void deleteDay();
    // Escape cancels an edit; otherwise it closes.
    void reject() override;

private:
    void relist(qint64 showId = 0);
    void showCurrent();
    void setMode(Mode mode);
    qint64 currentId() const;

    Db& db_;
    qint64 cid_;
    Mode mode_ = Mode::Browsing;
    ui::QueryModel* model_;
    QTableView* grid_;
    QLineEdit *day_, *memo_;
    QPushButton *new_, *edit_, *save_, *cancel_, *delete_, *exit_;
};

}  // namespace fv
