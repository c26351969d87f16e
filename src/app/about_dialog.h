// The "关于" box: product name, licensee (the shop name) and version.
#pragma once

#include <QDialog>

namespace fv {

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
};

}  // namespace fv
