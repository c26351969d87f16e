// A home folder of its own for each widget test: a fresh SQLite database with the default rows
// (the administrator "系统管理员" with every grant and no password, the store 总店), plus helpers
// to add users and grants. The database counts as checked, as after the program's start.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "session/check_gate.h"
#include "session/session.h"
#include "data/db.h"
#include "data/home.h"
#include "data/rows.h"
#include "data/schema/upgrade.h"
#include "data/text/gbk.h"
#include "print/printer_settings.h"

namespace fv::test {

struct ShellHome {
    QTemporaryDir dir;
    QString home;
    std::unique_ptr<Db> db;

    ShellHome() {
        home = QDir(dir.path()).absolutePath() + "/";
        static int connection = 0;
        db = std::make_unique<Db>(openHomeDatabase(home, QString("ui_test_%1").arg(++connection)));
        schema::ensureSchema(*db);
        session::markDatabaseChecked();
        Session() = SessionData{};
        Session().AppDir = home;
    }

    void addUser(const QString& name, const QString& state = "启用") {
        insertRow(*db, "SUser",
                  {{"MDName", "总店"}, {"UName", name}, {"UPass", ""}, {"theState", state}, {"theM", "否"},
                   {"theD", "否"}, {"theE", "否"}},
                  true);
    }
    void grant(const QString& user, const QStringList& codes) {
        for (const QString& code : codes) insertRow(*db, "theLevel", {{"User_Name", user}, {"Menu", code}});
    }
    // A new user holding exactly these grants, logged in without the dialog.
    void logInWithGrants(const QString& user, const QStringList& codes) {
        addUser(user);
        grant(user, codes);
        logIn(user);
    }
    // Logs the user in without the dialog, on this work date.
    void logIn(const QString& user, const QDate& workDate = QDate(2024, 3, 7)) {
        Session() = loadSession(*db, user, QString(), workDate, home);
    }

    // This computer's receipts go, without the cut, to a file standing for a receipt printer's
    // device file (`device` names one that cannot be opened, to see a print fail).
    QString receiptsToFile(const QString& device = {}) {
        print::PrinterSettings s;
        s.receiptTarget = print::ReceiptTarget::DeviceFile;
        s.receiptDevice = device.isEmpty() ? home + "receipts.bin" : device;
        s.receiptCut = false;
        writePrinterSettings(home, s);
        QFile(s.receiptDevice).open(QIODevice::WriteOnly);
        return s.receiptDevice;
    }
    // The receipts written to that file so far, as text.
    QString printedReceipts() const {
        QFile f(home + "receipts.bin");
        return f.open(QIODevice::ReadOnly) ? text::fromGbk(f.readAll()) : QString();
    }
};

}  // namespace fv::test
