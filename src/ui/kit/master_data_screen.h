// The master-data screen family: a list of records with bound editing fields, browse / add /
// modify / save / cancel / delete, a record navigator and the grid's pop-up (enable, disable,
// delete all). A concrete screen is a MasterDataDef: table, grid columns, fields, checks and
// messages; screens with more to do (users) derive and add tabs and pop-up actions.
//
// Rules every screen of the family follows:
// - "修改" needs Session().RightM, "删除" and "全部删除" need Session().RightD (unless the screen
//   is open to everyone); they and the pop-up items are shown disabled without their right or
//   without a row, and do nothing then.
// - While adding or modifying, the grid and the navigator are locked and only save and cancel
//   are enabled; Esc cancels. While browsing the fields are locked and shown disabled.
// - The list shows its first rows in its order and reads further ones a page at a time as the
//   grid is scrolled to its end (keyset_pager.h), so a table of any size opens at once.
// - While browsing, a click on a column title lists the rows again in that column's order (then
//   the key; numbers as numbers), its title bold red; a second click sorts them descending, bold
//   blue. The order stays through later relists; the shown record stays shown when it is among
//   the rows read so far.
// - A name refused as a duplicate on add is refused on a rename too.
// - A screen may refuse a delete or a state change (rows still in use, the last user manager):
//   the refusal is shown before the question and checked again inside the transaction.
// - A table with `thePY` gets the pinyin initials of the name on every save; a table with
//   `theState` gets "启用" for new rows and, unless the screen leaves it out, the enable/disable
//   pop-up.
// - Every save and delete is one transaction; a database error shows its message and changes
//   nothing.
// - A field of a number column (money, integer, decimal) must hold a number, a number field one
//   its rule takes (named in the refusal), and a field with a pattern must match it, however its
//   text came there.
// - A screen whose rows belong to a domain service (members) saves and removes them through it:
//   the service's refusal is shown and its field focused; "删除" and "全部删除" may void or
//   soft-delete rather than delete.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "data/db.h"
#include "data/keyset_pager.h"
#include "data/rows.h"
#include "data/sql_fragment.h"
#include "ui/kit/number_field.h"

class QAction;
class QBoxLayout;
class QCloseEvent;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace fv::ui {

struct GridColumn {
    QString column;
    QString alias;  // the column caption
    int width = 0;  // pixels; 0 keeps the grid's default
    bool hidden = false;
};

struct MasterField {
    QString column;
    QString label;                               // "用  户  名："
    std::function<QStringList(Db&)> choices;     // set: a drop-down of these names
    QString pattern;                             // the characters the field takes; empty: any
    int maxBytes = 0;                            // GBK bytes; 0: the column's width
    // set: a number field of this rule (number_field.h); a money column's field is an amount
    // field (at most four decimals, not negative) without it.
    std::optional<NumberRule> number = {};
};

struct FieldCheck {
    QString column;
    QString emptyMessage;  // shown when the field is empty on save
    // Why a filled-in value is refused (a zero ratio), or empty.
    std::function<QString(const QString& text)> invalid = {};
};

// Field texts by column.
using FieldValues = QHash<QString, QString>;

// What a screen's own save did: the saved row's key, or why nothing was saved and which field
// to focus.
struct SaveResult {
    qint64 id = 0;
    QString refusal;
    QString focus;
    // The row changed since it was listed: after the refusal the record closes and the list is
    // read again, so that modifying starts from the row as it is now.
    bool reread = false;
};

enum class Scope {
    AllRows,   // the whole table
    OwnStore,  // rows whose MDName is the user's store; new rows get it
};

struct MasterDataDef {
    QString caption;
    QString table;
    QString nameColumn = "theName";
    QString orderBy = "ID DESC";  // fixed text from the declaration
    QString keyColumn = "ID";
    SqlFragment where;            // set: only rows meeting this condition are listed
    QString gridHint;             // the grid's tooltip
    int fieldColumns = 1;         // the fields fill this many columns, in order
    QList<GridColumn> grid;
    QList<MasterField> fields;
    QString groupTitle;           // title of the fields' frame
    QString tabTitle;             // set: the fields sit on a tab of this title
    QStringList hints;            // lines shown under the fields
    QList<FieldCheck> checks;     // in the order they are made
    bool openToEveryone = false;  // "修改", "删除" and "全部删除" need no right
    Scope scope = Scope::AllRows;      // which rows are listed
    QString duplicate;                 // message for a name already taken, on add and rename
    Scope duplicateScope = Scope::AllRows;  // where a name must be unique
    QString modifyWarning;        // shown before a row opens for modifying
    QString deleteAll;            // question of "全部删除"; empty: no such pop-up item
    bool statePopup = true;       // a table with theState offers "启用 &S" / "停用 &E"
    QString lastRowMessage;       // set: the table's only row cannot be deleted
    Fields newRowValues;          // further values of a new row
    // set: adds to a new row the family inserts, after the checks and before the insert, values
    // the screen keeps out of its fields (a hashed initial password); returns why the row cannot
    // be saved (the row stays open for correction), or empty.
    std::function<QString(Fields& row)> completeNewRow;
    // Inside the save's transaction, when a modified row's name changed.
    std::function<void(Db&, const QString& oldName, const QString& newName)> renamed;
    // Inside the delete's transaction, before the row goes.
    std::function<void(Db&, const QString& name)> deleting;
    // Why the row cannot be deleted, or empty (also asked of every row by "全部删除").
    std::function<QString(Db&, qint64 id, const QString& name)> refuseDelete;
    // Why the row cannot take this state ("启用"/"停用"), or empty.
    std::function<QString(Db&, qint64 id, const QString& state)> refuseState;
    // Texts proposed in the fields of a new row.
    std::function<FieldValues(Db&)> proposed;
    // Texts filled into other fields when the user chooses `text` in the drop-down of `column`.
    std::function<FieldValues(Db&, const QString& column, const QString& text)> chosen;
    // set: the row is saved by this (with its own checks of the values and its own transaction)
    // instead of the family's insert or update; `id` is 0 for a new row.
    std::function<SaveResult(Db&, qint64 id, const FieldValues& values)> save;
    // set: "删除" takes the row away by this (voids it), inside the delete's transaction, instead
    // of deleting it; returns a refusal or empty. Such a screen has "全部删除" only with removeAll.
    std::function<QString(Db&, qint64 id)> remove;
    // set: "全部删除" takes the listed rows away by this, inside its transaction, instead of
    // deleting every row of the table (refuseDelete and deleting are not asked then); returns a
    // refusal or empty.
    std::function<QString(Db&, const QList<qint64>& listed)> removeAll;
};

class MasterDataScreen : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Browsing, Adding, Modifying };

    MasterDataScreen(Db& db, MasterDataDef def, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // The shown record's key, or 0 when no row is shown.
    qint64 currentId() const;
    // A column of the shown record.
    QString currentValue(const QString& column) const;
    // Reloads the list, keeping the record with this key shown when it is still there.
    void relist(qint64 showId = 0);
    // The keys of the listed rows, in list order.
    QList<qint64> listedIds() const;
    // Narrows the list by conditions each starting " AND (" (a query's criteria); an empty
    // fragment lists every row again. Takes effect at the next relist.
    void setFilter(const SqlFragment& filter) { filter_ = filter; }

signals:
    // The fields show another record: a row while browsing, none, or a new row being added.
    void recordShown();

public slots:
    void addRecord();
    void modifyRecord();
    void saveRecord();
    void cancelEdit();
    void deleteRecord();
    void setState(const QString& state);
    void deleteAllRecords();

protected:
    Db& db() { return db_; }
    const MasterDataDef& def() const { return def_; }
    // The tab widget holding the fields (only with a tabTitle).
    QTabWidget* tabs() const { return tabs_; }
    enum class PopupWhen {
        OnRow,     // while browsing a shown row
        Browsing,  // while browsing, with or without rows
        Later,     // never: its screen is not built yet
    };
    // Adds an item to the grid's pop-up menu.
    QAction* addPopupAction(const QString& text, const QString& objectName, std::function<void()> handler,
                            PopupWhen when = PopupWhen::OnRow);
    // Adds a button before "退出", enabled while browsing.
    QPushButton* addButton(const QString& text, const QString& objectName, std::function<void()> handler);
    // Puts a widget at the right of the fields, inside their frame; it is enabled while adding
    // or modifying, like the fields.
    void addBesideFields(QWidget* widget);
    // What double-clicking a shown row does.
    void onDoubleClick(std::function<void()> handler);
    void keyPressEvent(QKeyEvent* event) override;
    // Closing while adding or modifying with something typed asks before the typing is dropped.
    void closeEvent(QCloseEvent* event) override;

private:
    // The user may modify, delete (Session().RightM, RightD) on this screen.
    bool mayModify() const;
    bool mayDelete() const;
    void buildButtons(QBoxLayout* top);
    QWidget* buildFields();
    // The caption of a field, with a red star when an empty value is refused.
    QLabel* fieldLabel(const MasterField& field) const;
    void showRecord(int row);
    void setMode(Mode mode);
    // Enables the commands that can act now: on the mode, the shown row and the rights.
    void updateCommands();
    // Shows the refusal, if any; returns whether there was one.
    bool refused(const QString& refusal);
    void fillChoices();
    // The fields' texts by column.
    FieldValues fieldValues() const;
    QString fieldText(const QString& column) const;
    bool passesChecks();
    // The number rule of a field (its own, or an amount's for a money column); none for text.
    std::optional<NumberRule> numberRule(const MasterField& field) const;
    // Why the field's text is not what the field takes (a number, the pattern), or empty.
    QString invalidText(const MasterField& field) const;
    // The field's text as the column stores it (a number column gets a number).
    QVariant storedValue(const QString& column, const QString& text) const;
    void focusField(const QString& column);
    // Puts these texts into their fields, as proposals (no "chosen" reaction).
    void fillFields(const FieldValues& values);
    bool saveFields(bool adding, qint64 id, const QString& name);
    bool nameTaken(const QString& name, qint64 exceptId);
    void moveTo(int row);
    int currentRow() const;
    // A title click: lists again by the column, or reverses a column sorted ascending.
    void sortByTitle(int column);
    // Marks the title of the column the rows are sorted by.
    void markSortedTitle();
    // The listed rows' condition ("1 = 1 AND …") and order (declared, or by the clicked column).
    SqlFragment listedCondition() const;
    QList<OrderTerm> listedOrder() const;
    // Reads the next page of the list into the grid.
    void appendPage();

    Db& db_;
    MasterDataDef def_;
    Mode mode_ = Mode::Browsing;
    bool hasPinyin_ = false;
    bool hasState_ = false;
    QStringList columns_;  // loaded columns: the key, then grid and field columns
    QString nameBeforeModify_;

    QTableView* grid_;
    QStandardItemModel* model_;
    QTabWidget* tabs_ = nullptr;
    QHash<QString, QLineEdit*> lines_;
    QHash<QString, QComboBox*> combos_;
    QPushButton *new_, *edit_, *save_, *cancel_, *delete_, *exit_;
    QList<QPushButton*> navigator_;
    QList<QPair<QAction*, PopupWhen>> popups_;
    QList<QPushButton*> extraButtons_;
    QList<QWidget*> besideFields_;
    QBoxLayout* fieldsRow_ = nullptr;
    QBoxLayout* buttonRow_ = nullptr;
    SqlFragment filter_;
    std::optional<KeysetPager> pager_;  // the list being read, a page at a time
    bool proposing_ = false;  // fields are being filled from code, not chosen by the user
    FieldValues editStart_;   // the fields as adding or modifying began, to tell what was typed
    QAction* deleteAll_ = nullptr;
    int sortColumn_ = -1;  // -1: the declared order
    bool sortDescending_ = false;
};

// Closes a screen: its child window inside the main window, or the screen's own window.
void closeScreen(QWidget* screen);

}  // namespace fv::ui
