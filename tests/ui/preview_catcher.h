// Closing the print previews a call under test opens, keeping how many pages each showed.
#pragma once

#include <QList>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

#include "modal_answers.h"

namespace fv::test {

class PreviewCatcher {
public:
    QList<int> pages;  // one entry per preview, in the order they opened

private:
    ModalAnswers answers_{[this](QWidget* w) {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(w);
        if (!dialog) return;
        const auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        pages << (preview ? preview->pageCount() : -1);
        dialog->reject();
    }};
};

}  // namespace fv::test
