/*
 * Guards user changes that could leave no enabled user with the 用户管理 grant. readUser reads a
 * user's name and whether he is enabled and holds that grant, and anotherManager looks for any
 * other such user. refuseLeaving and refuseUserGrants combine the two into a message or empty
 * text. The grant's menu code is found once in the menu catalogue and cached.
 */
#include "settings/user_rules.h"

#include <QSqlQuery>
#include <optional>
#include <stdexcept>

#include "data/menu_catalogue.h"

namespace fv::settings {

namespace {

const QString kEnabled = QStringLiteral("启用");
const QString kLastManager = QStringLiteral("至少要保留一个可以管理用户的用户！");

struct UserRow {
    QString name;
    // Both conditions are needed: a disabled user who holds the grant does not count.
    bool managesUsers = false;  // enabled and granted 用户管理
};

std::optional<UserRow> readUser(Db& db, qint64 userId) {
    QSqlQuery q = db.exec("SELECT UName, theState FROM SUser WHERE ID = ?", {userId});
    if (!q.next()) return std::nullopt;
    UserRow row{q.value(0).toString()};
    // theState must equal 启用 exactly, and the grant is looked up by user name, not by ID.
    row.managesUsers = q.value(1).toString() == kEnabled &&
                       db.scalar("SELECT 1 FROM theLevel WHERE User_Name = ? AND Menu = ?",
                                 {row.name, userManagementCode()})
                           .isValid();
    return row;
}

// Whether an enabled user other than this one holds the 用户管理 grant.
bool anotherManager(Db& db, qint64 userId) {
    // u.ID <> ? leaves out the user being changed, so the answer concerns the others only.
    return db.scalar("SELECT 1 FROM SUser u WHERE u.ID <> ? AND u.theState = ? AND EXISTS "
                     "(SELECT 1 FROM theLevel l WHERE l.User_Name = u.UName AND l.Menu = ?)",
                     {userId, kEnabled, userManagementCode()})
        .isValid();
}

// The refusal of a change that takes the user out of the managers (delete, disable), or empty.
QString refuseLeaving(Db& db, qint64 userId, const QString& loggedInUser, const QString& selfMessage) {
    const std::optional<UserRow> user = readUser(db, userId);
    // An unknown ID yields no refusal.
    if (!user) return {};
    // The self check comes first, so acting on oneself is refused even when other managers exist.
    if (user->name == loggedInUser) return selfMessage;
    if (user->managesUsers && !anotherManager(db, userId)) return kLastManager;
    return {};
}

}  // namespace

QString userManagementCode() {
    // Computed on first call and kept. Each entry name is cut at '-' and its second field
    // compared, so "系统-用户管理" matches.
    static const QString code = [] {
        for (const MenuCode& m : menuCodes())
            if (m.name.section(u'-', 1) == QStringLiteral("用户管理")) return m.code;
        // While no entry matches, every call throws, because the static is never initialised.
        throw std::logic_error("the main menu has no 用户管理");
    }();
    return code;
}

QString refuseUserDelete(Db& db, qint64 userId, const QString& loggedInUser) {
    return refuseLeaving(db, userId, loggedInUser, QStringLiteral("不能删除当前登录的用户！"));
}

QString refuseUserDisable(Db& db, qint64 userId, const QString& loggedInUser) {
    return refuseLeaving(db, userId, loggedInUser, QStringLiteral("不能停用当前登录的用户！"));
}

QString refuseUserGrants(Db& db, qint64 userId, const QStringList& menuCodes) {
    // Grant lists that keep 用户管理 are allowed at once.
    if (menuCodes.contains(userManagementCode())) return {};
    const std::optional<UserRow> user = readUser(db, userId);
    if (user && user->managesUsers && !anotherManager(db, userId)) return kLastManager;
    return {};
}

}  // namespace fv::settings
