// A save that needs a new log-in asks for the program to start again with the same command line,
// so that the user comes back to the log-in dialog on the same home folder.
#include <QApplication>
#include <QTest>

#include "ui/kit/message.h"

class RestartTest : public QObject {
    Q_OBJECT
private slots:
    void endProgramAsksToStartAgainWithTheSameCommand() {
        QCOMPARE(fv::ui::restartCommand(), QStringList{});
        fv::ui::endProgram();
        QCOMPARE(fv::ui::restartCommand(),
                 (QStringList{QCoreApplication::applicationFilePath(), "--home", "/srv/shop one/"}));
    }
};

// The program's own arguments, which the new copy must receive again.
int main(int argc, char** argv) {
    QByteArray home = "/srv/shop one/";
    char homeOption[] = "--home";
    char* programArgs[] = {argv[0], homeOption, home.data(), nullptr};
    int programArgc = 3;
    QApplication app(programArgc, programArgs);
    RestartTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_restart.moc"
