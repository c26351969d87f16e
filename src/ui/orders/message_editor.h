// "<number> 的留言": the order's message document in a rich-text box. "字体" sets the font of the
// whole message, "保存" writes the document and closes, "打印" prints the message on the shared
// printer. A number that cannot name a file is refused before the dialog opens.
#pragma once

#include <QDialog>
#include <QFont>
#include <functional>
#include <optional>

class QTextEdit;

namespace fv {

class TfrmLY : public QDialog {
    Q_OBJECT
public:
    TfrmLY(const QString& number, QWidget* parent);

    // Shows the dialog modally; a refused number is told instead, and the result is Rejected.
    int exec() override;

    // Test hook: chooses the font instead of the font dialog (nullopt: cancelled).
    std::function<std::optional<QFont>(const QFont& current)> chooseFont;

private:
    void changeFont();
    void save();

    QString number_;
    QString numberProblem_;
    QTextEdit* edit_;
};

}  // namespace fv
