// Every A4 (or narrow) document the program prints, by the name the command line knows it by:
// `florvane --print KIND NUMBER --pdf FILE` and the screens' print items read a document through
// the same entry, so a reprint from the command line is the page the shop printed.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "data/db.h"
#include "print/document.h"

namespace fv::print {

// What a document prints besides its rows: the moment of printing ("制单：" date and time) and the
// work date where a layout prints it.
struct PrintMoment {
    QDateTime printedAt = QDateTime::currentDateTime();
    QDate workDate = QDate::currentDate();
};

struct PrintedKind {
    QString name;     // the command line's KIND: lower case, words joined by "-"
    QString caption;  // what the document is called in messages
    // The document of the number (a code for catalogue sheets); nothing when the number names no
    // live document. Reads only the columns the layout prints.
    std::function<std::optional<Document>(Db&, const QString& number, const PrintMoment&)> read;
};

// Every kind, in the order the command line's help lists them.
const std::vector<PrintedKind>& printedKinds();
const PrintedKind* printedKindNamed(const QString& name);
// "order-form|order-signoff|…" for a usage line.
QString printedKindNames();

// The kinds of each family of layouts; printedKinds() lists them all.
std::vector<PrintedKind> orderDocumentKinds();
std::vector<PrintedKind> documentSheetKinds();

}  // namespace fv::print
