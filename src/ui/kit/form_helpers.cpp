#include "ui/kit/form_helpers.h"

#include <QLineEdit>

#include "data/text/gbk.h"

namespace fv::ui {

GbkTextValidator::GbkTextValidator(int maxBytes, const QString& pattern, QObject* parent)
    : QValidator(parent),
      maxBytes_(maxBytes),
      pattern_(pattern.isEmpty() ? QString() : QRegularExpression::anchoredPattern(pattern)) {}

QValidator::State GbkTextValidator::validate(QString& input, int&) const {
    if (maxBytes_ > 0 && text::gbkLength(input) > maxBytes_) return Invalid;
    if (!pattern_.pattern().isEmpty() && !pattern_.match(input).hasMatch()) return Invalid;
    return Acceptable;
}

QLineEdit* limitedEdit(QWidget* parent, const QString& objectName, int maxBytes, const QString& pattern) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    if (maxBytes > 0) edit->setMaxLength(maxBytes);  // a character is at least one byte
    edit->setValidator(new GbkTextValidator(maxBytes, pattern, edit));
    return edit;
}

void setByteLimit(QLineEdit* edit, int maxBytes) {
    if (auto* v = edit->findChild<GbkTextValidator*>(QString(), Qt::FindDirectChildrenOnly)) v->setMaxBytes(maxBytes);
    edit->setMaxLength(maxBytes > 0 ? maxBytes : 32767);
}

}  // namespace fv::ui
