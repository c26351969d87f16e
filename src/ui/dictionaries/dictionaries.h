// The dictionaries of order entry: order purposes, recipient objects, order types, delivery
// areas and payment methods. Each is a master-data screen over a table of names with a note
// and an enabled/disabled state.
#pragma once

#include "ui/kit/master_data_screen.h"

namespace fv {

// The declaration every dictionary shares; a screen names its table, captions and messages.
struct DictionaryTexts {
    QString caption, table, nameCaption, emptyName, duplicate, deleteAll;
};
ui::MasterDataDef dictionaryDef(const DictionaryTexts& texts);

#define FV_DICTIONARY_SCREEN(Class)                                  \
    class Class : public ui::MasterDataScreen {                      \
    public:                                                          \
        explicit Class(Db& db, QWidget* parent = nullptr);           \
    };

FV_DICTIONARY_SCREEN(TfrmYT)       // 订花用途管理
FV_DICTIONARY_SCREEN(TfrmWP)       // 订花对象管理
FV_DICTIONARY_SCREEN(TfrmBType)    // 订单类型管理
FV_DICTIONARY_SCREEN(TfrmtheArea)  // 区域管理
FV_DICTIONARY_SCREEN(TfrmAType)    // 收付款方式设置

#undef FV_DICTIONARY_SCREEN

}  // namespace fv
