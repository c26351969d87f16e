/*
 * Builds the modal-style About box from the session: a large product name, the licensee and the
 * version with its edition, plus an OK button. Object names on the labels and button let code find
 * them by name.
 */
#include "app/about_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/session.h"

namespace fv {

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmAbout");
    setWindowTitle("关于");

    auto* name = new QLabel("Florvane", this);
    QFont big = name->font();
    big.setPointSize(18);
    big.setBold(true);
    name->setFont(big);

    // Session() must already hold the logged-in data; the licensee line shows its DName.
    auto* owner = new QLabel(Session().DName, this);
    owner->setObjectName("licensee");
    auto* version = new QLabel(Session().Version + " " + Session().Edition, this);
    version->setObjectName("version");
    auto* form = new QFormLayout;
    form->addRow("使  用  权：", owner);
    form->addRow("产品版本：", version);

    auto* ok = new QPushButton("确定", this);
    ok->setObjectName("okButton");
    // As the default button, Enter also accepts the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

}  // namespace fv
