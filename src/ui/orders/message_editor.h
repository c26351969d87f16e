// "<number> 的留言": the order's message document in a rich-text box. "字体" sets the font of the
// whole message, "保存" writes the document and closes, "打印" prints the message on the shared
// printer. A number that cannot name a file is refused before the dialog opens. The document of
// a saved order that is missing (lost by a stop of the program) is first written again from the
// order's stored message.
#pragma once

#include <QDialog>
#include <QFont>
#include <functional>
#include <optional>

#include "data/db.h"

class QTextEdit;

namespace fv {

class TfrmLY : public QDialog {
    Q_OBJECT
public:
    TfrmLY(Db& db, const QString& number, QWidget* parent);

    // Shows the dialog modally; a refused number is told instead, and the result is Rejected. A
    // missing document that could not be written again is told first.
    int exec() override;

    // Test hook: chooses the font instead of the font dialog (nullopt: cancelled).
    std::function<std::optional<QFont>(const QFont& current)> chooseFont;

private:
    void changeFont();
    void save();

    QString number_;
    QString numberProblem_;
    QString restoreProblem_;
    QTextEdit* edit_;
};

}  // namespace fv
