// The fields of a member, as the new-member dialog and the edit dialog show them: each field
// limited to its length and characters (member_field_rules.h), the sex and member-type lists,
// and the refusals of a save shown at their field.
#pragma once

#include <QHash>
#include <QWidget>

#include "data/db.h"
#include "members/member_records.h"

class QComboBox;
class QLineEdit;

namespace fv {

class MemberForm : public QWidget {
    Q_OBJECT
public:
    enum class Kind {
        New,   // choosing a member type fills the discount and points ratio
        Edit,  // choosing a type fills nothing; the phone takes no ','
    };
    MemberForm(Db& db, Kind kind, QWidget* parent);

    members::MemberFields fields() const;
    void setFields(const members::MemberFields& f);
    // Shows a refusal of a save and focuses its field.
    void showProblem(const Problem& problem);
    // The text field or list of a BCustom column (nullptr for another column).
    QWidget* field(const QString& column) const;

private:
    void typeChosen(const QString& type);

    Db& db_;
    QHash<QString, QLineEdit*> lines_;
    QComboBox* sex_;
    QComboBox* type_;
};

}  // namespace fv
