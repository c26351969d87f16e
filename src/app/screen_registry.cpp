/*
 * Maps each main-menu caption path (top menu, item) to the screen it opens: the screen's class
 * name, its open mode and its factory. The compile-time kRows table is copied once, on first use,
 * into a static QList<ScreenEntry> in the same order, and every public function reads or edits
 * that one list. Lookups are linear scans comparing both captions, so findScreen and
 * setScreenFactory agree on which entry a path means. setScreenFactory changes a factory in place,
 * so later findScreen and screenBuilt calls see the new factory.
 */
#include "app/screen_registry.h"

#include "ui/catalogue/arrangement_entry.h"
#include "ui/catalogue/arrangement_list.h"
#include "ui/catalogue/arrangement_query.h"
#include "ui/catalogue/arrangement_stock_query.h"
#include "ui/catalogue/categories.h"
#include "ui/catalogue/import_materials.h"
#include "ui/catalogue/label_screens.h"
#include "ui/catalogue/material_management.h"
#include "ui/catalogue/material_query.h"
#include "ui/catalogue/material_stock_query.h"
#include "ui/comm/sms_query.h"
#include "ui/comm/sms_settings_dialogs.h"
#include "ui/dictionaries/dictionaries.h"
#include "ui/documents/arrangement_document_lists.h"
#include "ui/documents/document_entry.h"
#include "ui/documents/document_lists.h"
#include "ui/documents/material_document_lists.h"
#include "ui/funds/expense_entry.h"
#include "ui/funds/expense_kinds.h"
#include "ui/funds/expense_lists.h"
#include "ui/funds/money_ledger_list.h"
#include "ui/funds/partner_management.h"
#include "ui/funds/partner_money_entry.h"
#include "ui/funds/partner_money_lists.h"
#include "ui/funds/partner_query.h"
#include "ui/maintenance/backup_dialog.h"
#include "ui/maintenance/recover_dialog.h"
#include "ui/members/add_money.h"
#include "ui/members/batch_settings_screen.h"
#include "ui/members/card_payments.h"
#include "ui/members/exchange_entry.h"
#include "ui/members/exchange_list.h"
#include "ui/members/introducer_query.h"
#include "ui/members/member_management.h"
#include "ui/members/member_reminders.h"
#include "ui/members/member_query.h"
#include "ui/members/member_types.h"
#include "ui/members/person_query.h"
#include "ui/members/top_up_list.h"
#include "ui/orders/commission_report.h"
#include "ui/orders/material_consumption_screen.h"
#include "ui/orders/order_entry.h"
#include "ui/orders/order_line_query.h"
#include "ui/orders/order_report_dialog.h"
#include "ui/orders/order_query.h"
#include "ui/orders/order_management.h"
#include "ui/orders/order_reminders.h"
#include "ui/orders/receipt_and_bad_debt_queries.h"
#include "ui/orders/return_query.h"
#include "ui/reports/business_report.h"
#include "ui/reports/comprehensive_statistics_screen.h"
#include "ui/reports/money_summaries.h"
#include "ui/shop/staff.h"
#include "ui/shop/stores.h"
#include "ui/shop/users.h"
#include "ui/shop/warehouses.h"

#include "ui/settings/change_password_dialog.h"
#include "ui/settings/print_switches_dialog.h"
#include "ui/settings/shop_info_dialog.h"
#include "ui/settings/small_lists_dialog.h"
#include "ui/settings/sound_dialog.h"
#include "ui/settings/store_defaults_dialog.h"

namespace fv {

namespace {

// One line of the compile-time table: plain C strings and a function pointer, so that kRows can be
// constexpr; table() turns each into a ScreenEntry holding QStrings and a std::function. The
// captions are UTF-8 text read with QString::fromUtf8, and findScreen and setScreenFactory compare
// menu and item exactly, with no trimming or case folding.
struct Row {
    const char* menu;
    const char* item;
    // Kept as text only; table() copies it into ScreenEntry::screenClass, and nothing here builds
    // a screen from it.
    const char* screenClass;
    // true gives OpenMode::Modal in table(), false gives OpenMode::Child.
    bool modal;
    // Every row in kRows supplies one: either makeScreen<T> for a class built as T(db, parent), or
    // a ui::makeDocumentEntry instance for the document entry screens.
    QWidget* (*make)(Db&, QWidget*) = nullptr;  // null: not built yet
};

// One-letter aliases keep each row of kRows short; they only feed Row::modal.
constexpr bool M = true;   // modal window
constexpr bool C = false;  // child window

// The caption path of every item that opens a screen.
constexpr Row kRows[] = {
    {"花店", "花店信息", "TfrmDept", M, makeScreen<TfrmDept>},
    {"花店", "门店管理", "TfrmStore", C, makeScreen<TfrmStore>},
    {"花店", "用户管理", "TfrmUser", C, makeScreen<TfrmUser>},
    {"花店", "员工管理", "TfrmArtificer", C, makeScreen<TfrmArtificer>},
    {"花店", "仓库管理", "TfrmBWare", C, makeScreen<TfrmBWare>},
    {"花店", "修改密码", "TfrmChangePass", M, makeScreen<TfrmChangePass>},
    {"花店", "数据备份", "TfrmBackup", M, makeScreen<TfrmBackup>},
    {"花店", "数据恢复", "TfrmRecover", M, makeScreen<TfrmRecover>},

    {"订单", "订单录入", "TfrmF_In", M, makeScreen<TfrmF_In>},
    {"订单", "订单管理", "TfrmDDGL", C, makeScreen<TfrmDDGL>},
    {"订单", "订单查询", "TfrmDD_Q", C, makeScreen<TfrmDD_Q>},
    {"订单", "未送订单提醒", "TfrmWS", C, makeScreen<TfrmWS>},
    {"订单", "未取订单提醒", "TfrmWQ", C, makeScreen<TfrmWQ>},
    {"订单", "应收订单提醒", "TfrmWF", C, makeScreen<TfrmWF>},
    {"订单", "花器回收提醒", "TfrmHS", C, makeScreen<TfrmHS>},
    {"订单", "坏帐查询", "TfrmBad_Q", C, makeScreen<TfrmBad_Q>},
    {"订单", "订单明细查询", "TfrmDD_MX", C, makeScreen<TfrmDD_MX>},
    {"订单", "订单花材统计", "TfrmDD_HC", C, makeScreen<TfrmDD_HC>},
    {"订单", "订单退货查询", "TfrmDD_TH_Q", C, makeScreen<TfrmDD_TH_Q>},
    {"订单", "订单收款查询", "TfrmDD_SK_Q", C, makeScreen<TfrmDD_SK_Q>},

    {"会员", "会员类别管理", "TfrmCType", C, makeScreen<TfrmCType>},
    {"会员", "会员管理", "TfrmCustom", C, makeScreen<TfrmCustom>},
    {"会员", "会员查询", "TfrmCustom_Q", C, makeScreen<TfrmCustom_Q>},
    {"会员", "生日提醒", "TfrmC_SRTX", C, makeScreen<TfrmC_SRTX>},
    {"会员", "纪念日提醒", "TfrmC_JNRTX", C, makeScreen<TfrmC_JNRTX>},
    {"会员", "未消费提醒", "TfrmC_WXFTX", C, makeScreen<TfrmC_WXFTX>},
    {"会员", "折扣批量设置", "TfrmCustom_ZK", C, makeScreen<TfrmCustom_ZK>},
    {"会员", "积分批量设置", "TfrmCustom_JF", C, makeScreen<TfrmCustom_JF>},
    {"会员", "储值录入", "TfrmAddMoney", M, makeScreen<TfrmAddMoney>},
    {"会员", "储值管理", "TfrmAddMoney_G", C, makeScreen<TfrmAddMoney_G>},
    {"会员", "储值查询", "TfrmAddMoney_Q", C, makeScreen<TfrmAddMoney_Q>},
    {"会员", "储值消费记录", "TfrmC_CZXFJL", C, makeScreen<TfrmC_CZXFJL>},
    {"会员", "兑换录入", "TfrmExchange", M, makeScreen<TfrmExchange>},
    {"会员", "兑换管理", "TfrmExchange_V", C, makeScreen<TfrmExchange_V>},
    {"会员", "兑换查询", "TfrmExchange_Q", C, makeScreen<TfrmExchange_Q>},
    {"会员", "订花人查询", "TfrmDhr_Q", C, makeScreen<TfrmDhr_Q>},
    {"会员", "收花人查询", "TfrmShr_Q", C, makeScreen<TfrmShr_Q>},
    {"会员", "介绍人查询", "TfrmJSR_Q", C, makeScreen<TfrmJSR_Q>},

    {"花材", "花材分类管理", "TfrmHCType", C, makeScreen<TfrmHCType>},
    {"花材", "花材管理", "TfrmHC", C, makeScreen<TfrmHC>},
    {"花材", "花材查询", "TfrmHC_Q", C, makeScreen<TfrmHC_Q>},
    {"花材", "花材导入", "TfrmD_HC", M, makeScreen<TfrmD_HC>},
    {"花材", "花材条码打印", "TfrmHC_TM", C, makeScreen<TfrmHC_TM>},
    {"花材", "花材库存查询", "TfrmHC_BJD", C, makeScreen<TfrmHC_BJD>},
    {"花材", "进货录入", "TfrmHC_In", M, ui::makeDocumentEntry<ui::materialPurchaseScreens>},
    {"花材", "进货管理", "TfrmHC_In_Gl", C, makeScreen<TfrmHC_In_Gl>},
    {"花材", "进货查询", "TfrmHC_In_Q", C, makeScreen<TfrmHC_In_Q>},
    {"花材", "进货明细查询", "TfrmHC_In_Bill_Q", C, makeScreen<TfrmHC_In_Bill_Q>},
    {"花材", "销售录入", "TfrmHC_XS_In", M, ui::makeDocumentEntry<ui::materialSaleScreens>},
    {"花材", "销售管理", "TfrmHC_XS_M", C, makeScreen<TfrmHC_XS_M>},
    {"花材", "销售查询", "TfrmHC_XS_Q", C, makeScreen<TfrmHC_XS_Q>},
    {"花材", "销售明细查询", "TfrmHC_XS_List", C, makeScreen<TfrmHC_XS_List>},
    {"花材", "摆租录入", "TfrmHC_BZ_In", M, ui::makeDocumentEntry<ui::materialRentalScreens>},
    {"花材", "摆租管理", "TfrmHC_BZ_M", C, makeScreen<TfrmHC_BZ_M>},
    {"花材", "摆租查询", "TfrmHC_BZ_Q", C, makeScreen<TfrmHC_BZ_Q>},
    {"花材", "摆租明细查询", "TfrmHC_BZ_MX", C, makeScreen<TfrmHC_BZ_MX>},
    {"花材", "调拨录入", "TfrmHC_DB_In", M, ui::makeDocumentEntry<ui::materialTransferScreens>},
    {"花材", "调拨管理", "TfrmHC_DB_M", C, makeScreen<TfrmHC_DB_M>},
    {"花材", "调拨查询", "TfrmHC_DB_Q", C, makeScreen<TfrmHC_DB_Q>},
    {"花材", "调拨明细查询", "TfrmHC_DB_List", C, makeScreen<TfrmHC_DB_List>},
    {"花材", "报损录入", "TfrmHC_Out", M, ui::makeDocumentEntry<ui::materialLossScreens>},
    {"花材", "报损管理", "TfrmHC_Out_Gl", C, makeScreen<TfrmHC_Out_Gl>},
    {"花材", "报损查询", "TfrmHC_Out_Q", C, makeScreen<TfrmHC_Out_Q>},
    {"花材", "报损明细查询", "TfrmHC_BS_List", C, makeScreen<TfrmHC_BS_List>},
    {"花材", "报溢录入", "TfrmHC_BY", M, ui::makeDocumentEntry<ui::materialOverflowScreens>},
    {"花材", "报溢管理", "TfrmHC_BY_M", C, makeScreen<TfrmHC_BY_M>},
    {"花材", "报溢查询", "TfrmHC_BY_Q", C, makeScreen<TfrmHC_BY_Q>},
    {"花材", "报溢明细查询", "TfrmHC_BY_List", C, makeScreen<TfrmHC_BY_List>},

    {"花艺", "花艺分类管理", "TfrmSptype", C, makeScreen<TfrmSptype>},
    {"花艺", "花艺录入", "TfrmSP_In", M, makeScreen<TfrmSP_In>},
    {"花艺", "花艺管理", "TfrmSP_M", C, makeScreen<TfrmSP_M>},
    {"花艺", "花艺查询", "TfrmSP_Q", C, makeScreen<TfrmSP_Q>},
    {"花艺", "花艺条码打印", "TfrmSP_TM", C, makeScreen<TfrmSP_TM>},
    {"花艺", "花艺库存查询", "TfrmSP_KC", C, makeScreen<TfrmSP_KC>},
    {"花艺", "制作录入", "TfrmSP_ZZ", M, ui::makeDocumentEntry<ui::arrangementProductionScreens>},
    {"花艺", "制作管理", "TfrmSP_ZZ_M", C, makeScreen<TfrmSP_ZZ_M>},
    {"花艺", "制作查询", "TfrmSP_ZZ_Q", C, makeScreen<TfrmSP_ZZ_Q>},
    {"花艺", "制作明细查询", "TfrmSP_ZZ_MX", C, makeScreen<TfrmSP_ZZ_MX>},
    {"花艺", "进货录入", "TfrmSP_JH", M, ui::makeDocumentEntry<ui::arrangementPurchaseScreens>},
    {"花艺", "进货管理", "TfrmSP_JH_M", C, makeScreen<TfrmSP_JH_M>},
    {"花艺", "进货查询", "TfrmSP_JH_Q", C, makeScreen<TfrmSP_JH_Q>},
    {"花艺", "进货明细查询", "TfrmSP_JH_MX", C, makeScreen<TfrmSP_JH_MX>},
    {"花艺", "销售录入", "TfrmSP_XS", M, ui::makeDocumentEntry<ui::arrangementSaleScreens>},
    {"花艺", "销售管理", "TfrmSP_XS_M", C, makeScreen<TfrmSP_XS_M>},
    {"花艺", "销售查询", "TfrmSP_XS_Q", C, makeScreen<TfrmSP_XS_Q>},
    {"花艺", "销售明细查询", "TfrmSP_XS_MX", C, makeScreen<TfrmSP_XS_MX>},
    {"花艺", "调拨录入", "TfrmSP_DB", M, ui::makeDocumentEntry<ui::arrangementTransferScreens>},
    {"花艺", "调拨管理", "TfrmSP_DB_M", C, makeScreen<TfrmSP_DB_M>},
    {"花艺", "调拨查询", "TfrmSP_DB_Q", C, makeScreen<TfrmSP_DB_Q>},
    {"花艺", "调拨明细查询", "TfrmSP_DB_MX", C, makeScreen<TfrmSP_DB_MX>},
    {"花艺", "报损录入", "TfrmSP_BS", M, ui::makeDocumentEntry<ui::arrangementLossScreens>},
    {"花艺", "报损管理", "TfrmSP_BS_M", C, makeScreen<TfrmSP_BS_M>},
    {"花艺", "报损查询", "TfrmSP_BS_Q", C, makeScreen<TfrmSP_BS_Q>},
    {"花艺", "报损明细查询", "TfrmSP_BS_MX", C, makeScreen<TfrmSP_BS_MX>},
    {"花艺", "报溢录入", "TfrmSP_BY", M, ui::makeDocumentEntry<ui::arrangementOverflowScreens>},
    {"花艺", "报溢管理", "TfrmSP_BY_M", C, makeScreen<TfrmSP_BY_M>},
    {"花艺", "报溢查询", "TfrmSP_BY_Q", C, makeScreen<TfrmSP_BY_Q>},
    {"花艺", "报溢明细查询", "TfrmSP_BY_MX", C, makeScreen<TfrmSP_BY_MX>},

    {"资金", "支出类型", "TfrmBOutType", C, makeScreen<TfrmBOutType>},
    {"资金", "支出明细", "TfrmBOutMX", C, makeScreen<TfrmBOutMX>},
    {"资金", "支出录入", "TfrmBOut_In", M, makeScreen<TfrmBOut_In>},
    {"资金", "支出管理", "TfrmBOut_GL", C, makeScreen<TfrmBOut_GL>},
    {"资金", "支出查询", "TfrmBOut_Q", C, makeScreen<TfrmBOut_Q>},
    {"资金", "资金流动记录", "TfrmA_List", C, makeScreen<TfrmA_List>},

    {"往来单位", "往来单位管理", "TfrmUnits", C, makeScreen<TfrmUnits>},
    {"往来单位", "往来单位查询", "TfrmUnits_Q1", C, makeScreen<TfrmUnits_Q1>},
    {"往来单位", "应收应付查询", "TfrmYSYF_Q", C, makeScreen<TfrmYSYF_Q>},
    {"往来单位", "付款录入", "TfrmA_Out", M, makeScreen<TfrmA_Out>},
    {"往来单位", "付款管理", "TfrmA_Out_GL", C, makeScreen<TfrmA_Out_GL>},
    {"往来单位", "付款查询", "TfrmA_Out_Q", C, makeScreen<TfrmA_Out_Q>},
    {"往来单位", "收款录入", "TfrmA_In", M, makeScreen<TfrmA_In>},
    {"往来单位", "收款管理", "TfrmA_In_GL", C, makeScreen<TfrmA_In_GL>},
    {"往来单位", "收款查询", "TfrmA_In_Q", C, makeScreen<TfrmA_In_Q>},

    {"报表", "综合统计", "TfrmZHTJ", C, makeScreen<TfrmZHTJ>},
    {"报表", "营业报表", "TfrmZHBB", M, makeScreen<TfrmZHBB>},
    {"报表", "订单报表", "TfrmDD_BB", M, makeScreen<TfrmDD_BB>},
    {"报表", "订单提成报表", "TfrmDD_TC", C, makeScreen<TfrmDD_TC>},
    {"报表", "收款日报表", "TfrmBB_XS", C, makeScreen<TfrmBB_XS>},
    {"报表", "收款月报表", "TfrmBB_XSM", C, makeScreen<TfrmBB_XSM>},
    {"报表", "付款日报表", "TfrmBB_JH", C, makeScreen<TfrmBB_JH>},
    {"报表", "付款月报表", "TfrmBB_JHM", C, makeScreen<TfrmBB_JHM>},

    {"基础设置", "区域管理", "TfrmtheArea", C, makeScreen<TfrmtheArea>},
    {"基础设置", "订花用途管理", "TfrmYT", C, makeScreen<TfrmYT>},
    {"基础设置", "订花对象管理", "TfrmWP", C, makeScreen<TfrmWP>},
    {"基础设置", "订单类型管理", "TfrmBType", C, makeScreen<TfrmBType>},
    {"基础设置", "提醒声音设置", "TfrmSound", M, makeScreen<TfrmSound>},
    {"基础设置", "收付款方式设置", "TfrmAType", C, makeScreen<TfrmAType>},
    {"基础设置", "性别或单位设置", "TfrmBSex", M, makeScreen<TfrmBSex>},
    {"基础设置", "默认打印设置", "TfrmBPrint", M, makeScreen<TfrmBPrint>},
    {"基础设置", "默认项设置", "TfrmStore_S", M, makeScreen<TfrmStore_S>},

    {"短信", "接口设置", "TfrmSMS1", M, makeScreen<TfrmSMS1>},
    {"短信", "短信设置", "TfrmSMS2", M, makeScreen<TfrmSMS2>},
    {"短信", "短信查询", "TfrmSMS_Q", C, makeScreen<TfrmSMS_Q>},
};

// Returns the one mutable list behind every lookup. The lambda runs once, at the first call from
// any of the functions below, and C++ runs that first initialisation of a function-local static
// once even when several threads arrive together. The non-const reference is what lets
// setScreenFactory assign a factory in place; screenRegistry hands the same list out read-only.
QList<ScreenEntry>& table() {
    static QList<ScreenEntry> entries = [] {
        QList<ScreenEntry> out;
        // Rows are appended in kRows order, so the list keeps menu order, the 花店 rows first and
        // the 短信 rows last. modal becomes OpenMode::Modal or OpenMode::Child, and a null make
        // becomes an empty ScreenFactory, which screenBuilt then reads as not built.
        for (const Row& r : kRows)
            out.append({QString::fromUtf8(r.menu), QString::fromUtf8(r.item), QString::fromUtf8(r.screenClass),
                        r.modal ? OpenMode::Modal : OpenMode::Child, r.make ? ScreenFactory(r.make) : nullptr});
        return out;
    }();
    return entries;
}

}  // namespace

// The same static list table() fills, read-only, so a factory set through setScreenFactory shows
// up in it at once.
const QList<ScreenEntry>& screenRegistry() { return table(); }

// Both captions are compared because item captions repeat across menus: 进货录入 is under 花材 with
// TfrmHC_In and under 花艺 with TfrmSP_JH, and 销售录入, 调拨录入, 报损录入 and 报溢录入 repeat the same way, as do
// their 管理, 查询 and 明细查询 items. The scan stops at the first match, and the pointer returned points
// into the static list.
const ScreenEntry* findScreen(const QString& menu, const QString& item) {
    for (const ScreenEntry& e : table())
        if (e.menu == menu && e.item == item) return &e;
    // Null for a path with no row, such as 退出; a caller has to test it before reading mode or
    // factory.
    return nullptr;
}

// Needs both an entry and a non-empty factory: a path with no row (退出) and a row whose factory is
// empty both give false.
bool screenBuilt(const QString& menu, const QString& item) {
    const ScreenEntry* entry = findScreen(menu, item);
    return entry && entry->factory;
}

// Walks the list by non-const reference and assigns to the first entry whose menu and item both
// match, so one call can swap the screen behind a menu item while the program runs. An empty
// factory marks the item as not built again. No entry is ever added: an unknown path changes
// nothing and returns false, and mode and screenClass keep their table values.
bool setScreenFactory(const QString& menu, const QString& item, ScreenFactory factory) {
    for (ScreenEntry& e : table())
        if (e.menu == menu && e.item == item) {
            e.factory = std::move(factory);
            return true;
        }
    return false;
}

}  // namespace fv
