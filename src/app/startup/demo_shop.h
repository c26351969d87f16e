// The demo shop (florvane --demo): a new home folder filled with a sample shop, so that a shop
// owner can try every screen before typing her own data.
//
// Everything is written through the services the screens call (member saves, order posting,
// deliveries, collections, stock documents, top-ups, expenses, partner money…), each its own
// transaction, so the demo exercises them and its data always pass the integrity check. The
// shop spans the three months up to today: two stores with warehouses and staff, a few hundred
// members (some with lunar birthdays in the coming week), the catalogue with bills and generated
// pictures, and orders and documents in every state. The home folder's settings mark it as a
// demo: the log-in dialog says so and shows the demo users' passwords.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTextStream>

namespace fv::demo {

struct DemoUser {
    QString name, password, store;
};
// The users of the demo shop with their passwords, which need no change at the first log-in.
const QList<DemoUser>& demoUsers();

// Whether the home folder holds a demo shop (its settings say so).
bool isDemoHome(const QString& home);
// The log-in dialog's note for a demo home: that it is a demo and the users' passwords.
QString demoLoginNote();

// Makes the demo shop in `home`, with `today` as the last business day. Refuses (exit code 1, the
// reason on `err`) a home folder that already holds a database or names a server; returns 0 when
// done, having said what it made on `out`.
int makeDemoShop(const QString& home, const QDate& today, QTextStream& out, QTextStream& err);

}  // namespace fv::demo
