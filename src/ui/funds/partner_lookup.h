// Finding a partner unit from the entry screens (purchase, sale, rental, receipt, payment): the
// typed name or initials are looked up; one match is taken at once, several open the picker
// TfrmFindUnits, and none opens the quick add TfrmNewUnits (purchase and sales) or is refused
// (receipt and payment). Captions follow the caller: suppliers for purchases and payments,
// customers for sales and receipts.
#pragma once

#include <QDialog>
#include <QHash>
#include <optional>

#include "data/db.h"
#include "funds/partners.h"
#include "ui/kit/picker_dialog.h"

class QLineEdit;
class QComboBox;

namespace fv::ui {

// The screen that looks a partner up.
enum class PartnerCaller {
    MaterialPurchase,     // "jh"
    ArrangementPurchase,  // "hyjh"
    MaterialSale,         // "xs"
    MaterialRental,       // "bz"
    ArrangementSale,      // "hyxs"
    Receipt,              // "sk"
    Payment,              // "fk"
};

struct PartnerWording {
    QString pickerCaption;  // "供货商 查找"
    QString addCaption;     // "新增 供货商"
    QString frameCaption;   // "供货商信息"
    QString missing;        // receipt and payment: the refusal when nothing matches
};
PartnerWording partnerWording(PartnerCaller caller);

// The amount a receipt or payment entry proposes for the unit: its receivable or payable; no
// value for the other callers.
std::optional<Money> proposedAmount(PartnerCaller caller, const funds::Unit& unit);

// One field of the unit forms.
struct PartnerField {
    QString column;
    QString label;
    int maxBytes;  // the column's width
};
const QList<PartnerField>& partnerFields();

// Looks up the typed text for the caller (receipts and payments in every store, the others in
// the user's store): the unit taken, or none (nothing taken; a refusal was shown).
std::optional<funds::Unit> lookUpPartner(Db& db, PartnerCaller caller, const QString& text, QWidget* parent);

// The picker over the units whose name or initials contain the text.
class TfrmFindUnits : public PickerDialog {
    Q_OBJECT
public:
    TfrmFindUnits(Db& db, PartnerCaller caller, const QString& text, const QString& store, QWidget* parent);
    // The unit taken with Enter or a double click.
    const std::optional<funds::Unit>& chosen() const { return chosen_; }

private:
    std::optional<funds::Unit> chosen_;
};

// The quick add: the unit fields; "保存" checks them, refuses a duplicate name and adds the unit
// to the user's store.
class TfrmNewUnits : public QDialog {
    Q_OBJECT
public:
    TfrmNewUnits(Db& db, PartnerCaller caller, const QString& name, QWidget* parent);
    const std::optional<funds::Unit>& added() const { return added_; }
    void save();

private:
    Db& db_;
    QHash<QString, QLineEdit*> edits_;
    QComboBox* province_;
    std::optional<funds::Unit> added_;
};

// Unit fields by column from the form's texts.
funds::UnitFields unitFields(const QHash<QString, QString>& texts);

}  // namespace fv::ui
