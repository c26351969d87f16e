/*
 * Applies the program's look at start-up: Qt's Chinese translation, the window icon and the
 * Alt+letter rule.
 */
#include "app/program_look.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "ui/kit/alt_letters.h"

namespace fv {

bool installQtTranslation(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that failed to load is freed here; one that loads stays owned by app, its
        // parent.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QIcon programIcon() { return QIcon(":/icons/florvane.svg"); }

void applyProgramLook(QGuiApplication& app) {
    installQtTranslation(app);
    QGuiApplication::setWindowIcon(programIcon());
    ui::keepAltLettersOutOfText(app);
}

}  // namespace fv
