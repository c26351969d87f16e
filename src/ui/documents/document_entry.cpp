/*
 * A document entry dialog driven by one DocumentScreens declaration and its document kind. The
 * kind's captions decide whether the partner, paid, owed, rent, method, source, until, state and
 * returned-materials widgets exist, and later code checks those pointers before use. The
 * constructor builds the layout, starts the typing watch, fills the combo boxes, applies the
 * session defaults and then clears. Partners come from a lookup on the typed name, and lines from
 * the grid's lookup through lookUpItem. 保存 goes from document() through the checks, an optional
 * question and saveDocument to a preview, then closes or clears for the next document.
 */
#include "ui/documents/document_entry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/services.h"
#include "print/document_sheets.h"
#include "session/session.h"
#include "stock/stock_lookup.h"
#include "ui/catalogue/arrangement_line_lookup.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/line_grid.h"
#include "ui/kit/number_field.h"
#include "ui/kit/print_after_save.h"
#include "ui/kit/reminder_recount.h"
#include "ui/kit/typing_watch.h"

namespace fv::ui {

namespace {

// The partner fields the frame shows, in its order; the first is looked up.
const QStringList kPartnerColumns = {"UName", "F_Name", "F_Phone", "L_Name", "L_Phone", "SName", "SCity"};

// Maps a kPartnerColumns column to the matching unit field; a column not in the table yields an
// empty string.
QString unitValue(const funds::UnitFields& f, const QString& column) {
    const QHash<QString, QString> values = {{"UName", f.UName},   {"F_Name", f.F_Name},   {"F_Phone", f.F_Phone},
                                            {"L_Name", f.L_Name}, {"L_Phone", f.L_Phone}, {"SName", f.SName},
                                            {"SCity", f.SCity}};
    return values.value(column);
}

bool arrangementLines(const DocumentScreens& s) { return s.kind->items == stock::StockKind::Arrangement; }

// The base grid is the arrangement or the material grid, chosen by the kind's item stock kind. A
// non-empty countCaption renames only the count column.
LineGridDef gridDef(const DocumentScreens& s) {
    LineGridDef def = arrangementLines(s) ? arrangementLinesGrid() : materialLinesGrid();
    // A sale or rental line keeps the item's purchase price as its cost.
    if (shownPrice(s.itemLookup) == stock::ShownPrice::Sale) def.hidden << "cost";
    if (!s.countCaption.isEmpty())
        for (LineColumn& c : def.columns)
            if (c.field == "count") c.caption = s.countCaption;
    return def;
}

QComboBox* listBox(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

// A typed box takes non-negative amounts. A computed box (total, owed) is read-only and reachable
// only by click, so Tab skips it, and it may show a negative value, such as owed when more is paid
// than the total.
QLineEdit* amountBox(QWidget* parent, const QString& name, bool typed) {
    QLineEdit* box = amountEdit(parent, name, {.decimals = 4, .negative = !typed});
    box->setReadOnly(!typed);
    if (!typed) box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

QDateEdit* dateBox(QWidget* parent, const QString& name) {
    auto* box = new QDateEdit(parent);
    box->setObjectName(name);
    box->setDisplayFormat("yyyy-MM-dd");
    box->setCalendarPopup(true);
    return box;
}

// A two-character caption spaced as wide as four ("押        金").
QString boxCaption(const QString& caption) {
    return caption.size() == 2 ? caption[0] + QString(8, ' ') + caption[1] : caption;
}

// An invalid session work date falls back to today's date.
QDate workDate() {
    const QDate d = Session().workDate();
    return d.isValid() ? d : QDate::currentDate();
}

// Both the main Return key and the keypad Enter count.
bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// The order matters here. buildLayout creates grid_ and the combo boxes, which the typing watch
// and fillLists then use, and defaults can only be chosen once the lists are filled. clear() runs
// last, so the typing watch starts with nothing typed.
DocumentEntry::DocumentEntry(Db& db, const DocumentScreens& screens, QWidget* parent)
    : QDialog(parent), db_(db), screens_(screens), kind_(*screens.kind) {
    setObjectName(screens_.entryClass);
    setWindowTitle(screens_.entryTitle);
    buildLayout();
    typing_ = new TypingWatch(this);
    typing_->watchLines(grid_->lineModel());
    fillLists();
    const SessionData& s = Session();
    showChoice(source_ ? source_ : warehouse_, s.theCK);
    // A transfer's destination is chosen each time; a production's two start as the store's.
    if (source_ && kind_.billMaterials) showChoice(warehouse_, s.theCK);
    else if (source_) warehouse_->setCurrentIndex(-1);
    // The handler default is the session's theHYJS when the kind's handler column is theHYJS, and
    // theJSR otherwise.
    showChoice(handler_, kind_.handlerColumn == "theHYJS" ? s.theHYJS : s.theJSR);
    if (method_) showChoice(method_, s.theSK);
    if (state_) showChoice(state_, s.theBZ);
    date_->setDate(workDate());
    if (until_) until_->setDate(workDate().addMonths(1));
    clear();
}

// Builds the partner, lines and money frames top to bottom while collecting the Tab order. The
// order is: partner name, grid, paid, rent, method, the bottom fields in shown order, then 保存 and
// 退出. first ends as the partner name when the kind has a partner, and the grid otherwise.
void DocumentEntry::buildLayout() {
    QWidget* first = nullptr;  // where the typing starts
    QList<QWidget*> order;     // Tab and Enter follow it
    auto* layout = new QVBoxLayout(this);

    if (!kind_.partnerCaption.isEmpty()) {
        auto* frame = new QGroupBox(screens_.partnerFrame, this);
        FieldGrid fields(new QGridLayout(frame));
        for (const PartnerField& f : partnerFields()) {
            // kPartnerColumns only filters; the edits appear in the order partnerFields() gives.
            if (!kPartnerColumns.contains(f.column)) continue;
            QLineEdit* edit = limitedEdit(frame, f.column, f.maxBytes);
            partnerFields_.insert(f.column, edit);
            if (f.column == "UName") {
                edit->setPlaceholderText("录入" + screens_.partnerName + "拼音首字母，按回车...");
                // The dialog filters this edit's events, so Enter or a double-click runs
                // lookUpPartner instead of reaching the edit.
                edit->installEventFilter(this);
                // Another name forgets the partner taken: only a lookup chooses one.
                connect(edit, &QLineEdit::textEdited, this, [this] {
                    partnerId_ = 0;
                    for (QLineEdit* other : std::as_const(partnerFields_))
                        if (other != partnerFields_["UName"]) other->clear();
                });
                fields.add(screens_.partnerName + "：", edit);
                order << edit;
                first = edit;
            } else {
                edit->setReadOnly(true);
                edit->setFocusPolicy(Qt::ClickFocus);
                fields.add(f.label, edit);
            }
        }
        layout->addWidget(frame);
    }

    const QString linesFrame = screens_.linesFrame.isEmpty() ? kind_.linesVerb + "明细" : screens_.linesFrame;
    auto* lines = new QGroupBox(linesFrame + "    鼠标双击或按回车即可选择" + documents::itemWord(kind_) + "信息", this);
    LineGridDef def = gridDef(screens_);
    // Every item choice in the grid goes through lookUpItem, and so through its warehouse and
    // stock checks.
    def.lookup = [this](const QString& typed) { return lookUpItem(typed); };
    grid_ = new LineGrid(def, lines);
    grid_->setObjectName("lines");
    grid_->setTabKeyNavigation(false);  // Tab leaves the grid; Enter moves inside it
    grid_->setMinimumHeight(240);
    (new QVBoxLayout(lines))->addWidget(grid_);
    layout->addWidget(lines, 1);
    order << grid_;
    if (!first) first = grid_;

    auto* money = new QGroupBox(screens_.moneyFrame, this);
    auto* grid = new QGridLayout(money);
    QList<std::pair<QString, QWidget*>> fields;
    // total_ and paid_ exist only with a paid caption. owed_ also needs an owed caption, and only
    // then does typing a paid amount recompute it.
    if (!kind_.paidCaption.isEmpty()) {
        total_ = amountBox(money, "theHJ", false);
        paid_ = amountBox(money, "theMoney", true);
        fields << std::pair{boxCaption(kind_.totalCaption), total_} << std::pair{boxCaption(kind_.paidCaption), paid_};
        order << paid_;
        if (!kind_.owedCaption.isEmpty()) {
            owed_ = amountBox(money, "theYE", false);
            fields << std::pair{kind_.owedCaption, owed_};
            connect(paid_, &QLineEdit::textEdited, this, &DocumentEntry::paidTyped);
        }
    }
    if (!kind_.rentCaption.isEmpty()) {
        rent_ = amountBox(money, "theZJ", true);
        fields << std::pair{boxCaption(kind_.rentCaption), rent_};
        order << rent_;
    }
    if (!kind_.methodCaption.isEmpty()) {
        method_ = listBox(money, "ACName");
        fields << std::pair{kind_.methodCaption, method_};
        order << method_;
    }
    handler_ = listBox(money, kind_.handlerColumn);
    remark_ = limitedEdit(money, "Remark", 50);
    warehouse_ = listBox(money, "warehouse");
    // source_ exists only for kinds with a source warehouse column. Its presence, together with
    // billMaterials, tells a production from a transfer throughout the class.
    if (!kind_.sourceWarehouseColumn.isEmpty()) source_ = listBox(money, "sourceWarehouse");
    date_ = dateBox(money, "myDate");
    const std::pair handler{kind_.handlerCaption, static_cast<QWidget*>(handler_)};
    const std::pair remark{QString("备注"), static_cast<QWidget*>(remark_)};
    const std::pair warehouse{kind_.warehouseCaption, static_cast<QWidget*>(warehouse_)};
    QList<std::pair<QString, QWidget*>> frame;
    // Each branch fixes both the shown order and the Tab order of the bottom frame. With money
    // fields the handler comes first; a production puts the handler before source and destination;
    // a transfer starts with the source.
    if (!kind_.paidCaption.isEmpty())
        frame = {handler, remark, warehouse};
    else if (source_ && kind_.billMaterials)
        frame = {handler, {kind_.sourceWarehouseCaption, source_}, warehouse, remark};
    else if (source_)
        frame = {{kind_.sourceWarehouseCaption, source_}, warehouse, handler, remark};
    else
        frame = {handler, warehouse, remark};
    frame << std::pair{kind_.dateCaption, static_cast<QWidget*>(date_)};
    if (!kind_.untilCaption.isEmpty()) {
        until_ = dateBox(money, "HSDate");
        frame << std::pair{kind_.untilCaption, static_cast<QWidget*>(until_)};
    }
    if (kind_.states) {
        state_ = listBox(money, "theState");
        frame << std::pair{kind_.states->caption, static_cast<QWidget*>(state_)};
    }
    if (!kind_.returnedMaterialsTable.isEmpty()) {
        materialsBack_ = new QCheckBox("增加花材库存", money);
        materialsBack_->setObjectName("returnMaterials");
        frame << std::pair{QString(), static_cast<QWidget*>(materialsBack_)};
    }
    for (const auto& f : frame) order << f.second;
    fields << frame;
    // Fields flow four to a row, each taking a label column and a widget column. For example, i =
    // 4 lands at row 1, columns 0 and 1, and i = 6 at row 1, columns 4 and 5.
    for (int i = 0; i < fields.size(); ++i) {
        grid->addWidget(new QLabel(fields[i].first, money), i / 4, i % 4 * 2);
        grid->addWidget(fields[i].second, i / 4, i % 4 * 2 + 1);
    }
    layout->addWidget(money);

    save_ = namedButton(this, "保存", "btnSave");
    exit_ = namedButton(this, "退出", "exitButton");
    connect(save_, &QPushButton::clicked, this, &DocumentEntry::save);
    connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(exit_);
    layout->addLayout(buttons);
    order << save_ << exit_;

    // Each widget is chained to the next, and Enter follows the same chain through focusNextChild
    // in keyPressEvent.
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    connect(grid_, &LineGrid::totalsChanged, this, &DocumentEntry::linesChanged);
    // Only screens whose lines need a warehouse watch the stock warehouse, so only there does
    // changing it clear the lines.
    if (screens_.linesNeedWarehouse)
        connect(stockWarehouse(), &QComboBox::currentTextChanged, this, &DocumentEntry::stockWarehouseChosen);
    resize(820, 640);
    first->setFocus();
}

// A production fills both warehouse boxes with its store's warehouses and a transfer fills both
// with every warehouse. Any other kind fills only the warehouse box, with the store's warehouses.
// Handler, method and state lists follow; one guarded call covers them all.
void DocumentEntry::fillLists() {
    const QString store = Session().StoreName;
    runGuarded(this, [&] {
        // A transfer may draw from and send to any store's warehouse; a production uses its store's.
        if (source_ && kind_.billMaterials) {
            const QStringList own = lookup::DBComBWareMD(db_, store);
            source_->addItems(own);
            warehouse_->addItems(own);
        } else if (source_) {
            const QStringList every = lookup::DBComBWare(db_);
            source_->addItems(every);
            warehouse_->addItems(every);
        } else {
            warehouse_->addItems(lookup::DBComBWareMD(db_, store));
        }
        handler_->addItems(lookup::DBComArtificer(db_, store));
        if (method_) method_->addItems(lookup::DBComAType(db_));
        if (state_) state_->addItems(lookup::DBComSBZ(db_));
    });
}

// Resets the partner, lines, remark and rent. The method, handler, warehouses, dates and state
// keep their current choices for the next document, and linesChanged resets total and paid from
// the now empty lines.
void DocumentEntry::clear() {
    partnerId_ = 0;
    for (QLineEdit* edit : std::as_const(partnerFields_)) edit->clear();
    LineGridModel* lines = grid_->lineModel();
    lines->clear();
    // The current cell becomes the first row's lookup column, so typing starts an item lookup
    // there.
    grid_->setCurrentIndex(lines->index(0, lines->column(lines->def().lookupField)));
    linesChanged();
    remark_->clear();
    if (rent_) rent_->clear();
    if (QLineEdit* name = partnerFields_.value("UName")) name->setFocus();
    else grid_->setFocus();
    typing_->clear();
}

// Absent widgets give empty strings, and returnMaterials is false without the check box. Each grid
// line becomes a document line: the item id comes from the def's itemField, and count, price,
// amount and remark are read by field name.
documents::Document DocumentEntry::document() const {
    documents::Document d{.date = date_->date().toString("yyyy-MM-dd"),
                          .partner = partnerId_,
                          .paid = paid_ ? paid_->text() : QString(),
                          .method = method_ ? method_->currentText() : QString(),
                          .handler = handler_->currentText(),
                          .warehouse = warehouse_->currentText(),
                          .remark = remark_->text(),
                          .lines = {},
                          .sourceWarehouse = source_ ? source_->currentText() : QString(),
                          .state = state_ ? state_->currentText() : QString(),
                          .rent = rent_ ? rent_->text() : QString(),
                          .until = until_ ? until_->date().toString("yyyy-MM-dd") : QString(),
                          .returnMaterials = materialsBack_ && materialsBack_->isChecked()};
    const QString item = grid_->lineModel()->def().itemField;
    for (const LineValues& l : grid_->lineModel()->lines())
        d.lines.append({.item = l.value(item).toLongLong(),
                        .count = l.value("count").toInt(),
                        .price = Money::fromVariant(l.value("price")),
                        .sum = Money::fromVariant(l.value("amount")),
                        .remark = l.value("remark").toString()});
    return d;
}

// Steps run in order: grid problems, checkDocument, the kind's question, the guarded save, then
// the saved problem. Each refusal keeps the dialog open with everything typed.
void DocumentEntry::save() {
    if (grid_->refusesProblem()) return;
    const documents::Document d = document();
    if (const Problem p = documents::checkDocument(kind_, d)) {
        refuse(p);
        return;
    }
    if (const QString question = documents::questionBeforeSave(kind_, d);
        !question.isEmpty() && !ask(this, question, screens_.entryTitle)) {
        // paid_ is dereferenced here, so a kind that asks a question before save must also have a
        // paid caption.
        paid_->setFocus();
        return;
    }
    documents::SaveResult saved;
    if (!runGuarded(this, [&] {
            // A kind with bill materials holds them at zero as the shop says, whatever its lookup.
            const bool guarded = screens_.lookupKeepsStockRule || kind_.billMaterials;
            saved = documents::saveDocument(db_, kind_, d, Session().DKC == "True", currentActor(),
                                            Session().FKC == "True" || !guarded);
        }))
        return;
    if (saved.problem) {
        refuse(saved.problem);
        return;
    }
    message(this, kind_.savedMessage(saved.number));
    // A preview follows only when print::sheetKindOfTable knows the kind's table; after it the
    // screen either accepts or clears for another document.
    if (const QString sheet = print::sheetKindOfTable(kind_.table); !sheet.isEmpty())
        previewAfterSave(this, db_, kind_.printSwitch, {{sheet, saved.number}}, kind_.caption + " " + saved.number);
    if (screens_.closesAfterSave) accept();
    else clear();
}

void DocumentEntry::refuse(const Problem& problem) {
    message(this, problem.message);
    if (QWidget* w = fieldWidget(problem.field)) w->setFocus();
}

// Maps a problem's field to a widget: CID goes to the partner name edit, the warehouse columns to
// warehouse_, and the source column to source_. Any other name is found by object name, which is
// why the boxes carry column names. An unknown name gives null, and focus stays where it was.
QWidget* DocumentEntry::fieldWidget(const QString& field) const {
    if (field == "CID") return partnerFields_.value("UName");
    if (field == "HName" || field == "WName" || field == documents::warehouseColumn(kind_)) return warehouse_;
    if (source_ && field == kind_.sourceWarehouseColumn) return source_;
    return findChild<QWidget*>(field);
}

// Looks up the text typed in UName. A failed guarded call or an empty result leaves the current
// partner untouched.
void DocumentEntry::lookUpPartner() {
    std::optional<funds::Unit> unit;
    if (!runGuarded(this, [&] {
            unit = ui::lookUpPartner(db_, screens_.partnerCaller, partnerFields_["UName"]->text(), this);
        }))
        return;
    takePartner(unit);
}

void DocumentEntry::takePartner(const std::optional<funds::Unit>& unit) {
    if (!unit) return;
    partnerId_ = unit->id;
    // Every partner edit, UName included, is overwritten from the unit. Focus then moves to the
    // lines.
    for (auto it = partnerFields_.cbegin(); it != partnerFields_.cend(); ++it)
        it.value()->setText(unitValue(unit->fields, it.key()));
    grid_->setFocus();
}

QComboBox* DocumentEntry::stockWarehouse() const { return source_ ? source_ : warehouse_; }

// Another warehouse holds other stock: the lines start again from the first cell.
void DocumentEntry::stockWarehouseChosen() {
    LineGridModel* lines = grid_->lineModel();
    if (lines->lines().isEmpty()) return;
    lines->clear();
    grid_->setCurrentIndex(lines->index(0, lines->column(lines->def().lookupField)));
    linesChanged();
}

// Refuses when the lines need a warehouse and none is chosen. Otherwise the lookup gets the ids
// already on the grid and, on screens that keep the stock rule, a positive-stock condition for
// that warehouse built from the session's DKC and FKC.
std::optional<LineValues> DocumentEntry::lookUpItem(const QString& typed) {
    const QString warehouse = stockWarehouse()->currentText();
    if (screens_.linesNeedWarehouse && warehouse.isEmpty()) {
        message(this, "请选择 " + (source_ ? kind_.sourceWarehouseCaption : kind_.warehouseCaption) + "！");
        stockWarehouse()->setFocus();
        return std::nullopt;
    }
    const QString item = grid_->lineModel()->def().itemField;
    QList<qint64> onGrid;
    for (const LineValues& line : grid_->lineModel()->lines()) onGrid << line.value(item).toLongLong();
    const SessionData& s = Session();
    const SqlFragment stockRule = screens_.lookupKeepsStockRule
                                      ? stock::positiveStockCondition(kind_.items, warehouse, s.DKC, s.FKC)
                                      : SqlFragment{};
    std::optional<LineValues> found;
    runGuarded(this, [&] {
        found = arrangementLines(screens_)
                    ? lookUpArrangement(db_, this, {typed, onGrid, stockRule, shownPrice(screens_.itemLookup)})
                    : lookUpMaterial(db_, this, {screens_.itemLookup, typed, onGrid, stockRule});
    });
    return found;
}

// The paid amount follows the total: everything is paid until another amount is typed.
void DocumentEntry::linesChanged() {
    if (!total_) return;
    // Typing into paid changes only paid and owed, and the next line change overwrites paid with
    // the new total again.
    const QString total = grid_->lineModel()->totals().amount.toString();
    total_->setText(total);
    paid_->setText(total);
    if (owed_) owed_->setText("0");
}

// An empty or unfinished paid amount counts as nothing paid.
void DocumentEntry::paidTyped() {
    // For example, a total of 100 with "30" typed gives owed 70, and an empty paid box gives 100.
    const Money paid = readAmountField(paid_->text(), {}).value.value_or(Money());
    owed_->setText((grid_->lineModel()->totals().amount - paid).toString());
}

// Only the partner name edit is filtered. Consuming the event keeps Enter from also moving focus
// through keyPressEvent.
bool DocumentEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == partnerFields_.value("UName") && (isEnter(event) || event->type() == QEvent::MouseButtonDblClick)) {
        lookUpPartner();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void DocumentEntry::keyPressEvent(QKeyEvent* event) {
    // Enter moves to the next box (a focused button takes its own Enter and presses itself).
    if (isEnter(event)) {
        focusNextChild();
        event->accept();
        return;
    }
    // Escape is swallowed so that QDialog does not reject on it; leaving goes through 退出 or the
    // close box.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DocumentEntry::done(int result) {
    // Leaving without a save (退出, the close box) asks first when something was typed.
    if (result == QDialog::Rejected && typing_->typed() && !askDropTyping(this)) return;
    QDialog::done(result);
    if (screens_.recountsOnClose) recountReminders();
}

}  // namespace fv::ui
