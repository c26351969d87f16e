/*
 * Resolves an orderer, a recipient or an address in the same steps: a guarded lookup, no value for
 * zero matches, the single match directly, and otherwise the matching picker, whose callback alone
 * sets the result.
 */
#include "ui/members/person_pick.h"

#include "members/orderers_recipients.h"
#include "ui/kit/form_helpers.h"
#include "ui/members/find_persons.h"

namespace fv {

std::optional<members::PersonFields> pickPerson(Db& db, QWidget* parent, const QString& kind, members::LookupBy by,
                                                const QString& text) {
    members::PersonLookup found;
    if (!ui::runGuarded(parent, [&] { found = members::lookupPersons(db, kind, by, text); })) return {};
    if (found.found == 0) return {};
    if (found.found == 1) return found.person;
    std::optional<members::PersonFields> taken;
    auto take = [&](const members::PersonFields& person) { taken = person; };
    // Any kind other than OrdererKind opens the recipient picker.
    if (kind == members::OrdererKind) {
        TfrmFindDhr(db, by, text, take, parent).exec();
    } else {
        TfrmFindShr(db, by, text, take, parent).exec();
    }
    return taken;
}

std::optional<QString> pickAddress(Db& db, QWidget* parent, const QString& area, const QString& text) {
    members::AddressLookup found;
    if (!ui::runGuarded(parent, [&] { found = members::lookupAddresses(db, area, text); })) return {};
    // Unlike member picking, no message is shown when nothing matches.
    if (found.found == 0) return {};
    if (found.found == 1) return found.address;
    std::optional<QString> taken;
    TfrmFindAdd(db, area, text, [&](const QString& address) { taken = address; }, parent).exec();
    return taken;
}

}  // namespace fv
