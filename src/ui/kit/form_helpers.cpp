#include "ui/kit/form_helpers.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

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

QLineEdit* passwordEdit(QWidget* parent, const QString& objectName) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setMaxLength(10);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

void setByteLimit(QLineEdit* edit, int maxBytes) {
    if (auto* v = edit->findChild<GbkTextValidator*>(QString(), Qt::FindDirectChildrenOnly)) v->setMaxBytes(maxBytes);
    edit->setMaxLength(maxBytes > 0 ? maxBytes : 32767);
}

QTableView* listGrid(QAbstractItemModel* model) {
    auto* grid = new QTableView;
    grid->setObjectName("grid");
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid->verticalHeader()->setDefaultSectionSize(22);
    return grid;
}

QHBoxLayout* dialogButtons(QDialog* dialog, const QString& okText, const QString& okName, std::function<void()> onOk,
                           const QString& closeText, const QString& closeName) {
    auto* ok = new QPushButton(okText, dialog);
    ok->setObjectName(okName);
    ok->setDefault(true);
    auto* close = new QPushButton(closeText, dialog);
    close->setObjectName(closeName);
    QObject::connect(ok, &QPushButton::clicked, dialog, std::move(onOk));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(close);
    return row;
}

}  // namespace fv::ui
