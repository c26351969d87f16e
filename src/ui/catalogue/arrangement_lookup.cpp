/*
 * Defines the arrangement line grid and the lookup behind its name cell. The lookup runs one paged
 * search and branches on how many rows match.
 */
#include "ui/catalogue/arrangement_lookup.h"

#include "ui/catalogue/find_arrangement.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv {

// Enter steps through name, count and price only; unit is a fixed cell.
ui::LineGridDef arrangementLinesGrid() {
    using ui::CellKind;
    return {.columns = {{"name", "花艺名称", 200},
                        {"unit", "单位", 40, CellKind::Fixed},
                        {"count", "数量", 60, CellKind::Quantity},
                        {"price", "单价", 80, CellKind::Price},
                        {"amount", "金额", 100, CellKind::Amount},
                        {"remark", "备注", 130, CellKind::Text, 50}},
            .hidden = {"SPID", "code"},
            .lookupField = "name",
            .itemField = "SPID",
            .enterOrder = {"name", "count", "price"}};
}

std::optional<ui::LineValues> lookUpArrangement(Db& db, QWidget* parent, const ArrangementLookupRequest& r) {
    const stock::ItemSearch search{r.typed, r.excluded, r.stockCondition};
    const PagedSelect statement = stock::arrangementSearch(search, r.price);
    stock::SearchMatches found;
    // A failed search returns nothing, just as if the user had cancelled.
    if (!ui::runGuarded(parent, [&] { found = stock::searchMatches(db, statement); })) return std::nullopt;
    if (found.found == 1) return arrangementLine(found.only);
    if (found.found == 0) {
        ui::message(parent, "花艺不存在，请重新录入！");
        return std::nullopt;
    }
    std::optional<ui::LineValues> chosen;
    // The finder gets the same statement, so its rows are the matches counted here. chosen stays
    // empty if the finder closes without taking a row.
    TfrmFindHY finder(db, statement, [&](const ui::LineValues& line) { chosen = line; }, parent);
    finder.exec();
    return chosen;
}

}  // namespace fv
