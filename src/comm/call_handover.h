// The hand-over of a call from outside the program: a telephone exchange, a softphone or a test
// runs `florvane --home DIR --incoming-call NUMBER`, which passes the number to the program
// running on that home folder through a local socket beside its lock file (florvane.call).
//
// The running program listens from its start to its end. The socket file is its owner's alone
// (the home folder is private too), and a connection from another user is closed unanswered.
// A client sends one line, the number; the program answers one line:
//     ok        the number was handed to the caller pop-up
//     dropped   the report was not a phone number (logged in the device log)
//     off       the caller ID is not on (no one logged in, or 开启来电显示 is off)
// A client that sends nothing within a few seconds, or more than a line, is cut off.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace fv::comm {

QString callSocketPath(const QString& home);

enum class HandOverReply { Accepted, Dropped, Off };

class CallHandOverServer : public QObject {
    Q_OBJECT
public:
    explicit CallHandOverServer(QObject* parent = nullptr);

    // Listens on the home folder's socket, replacing one a killed copy left behind: the caller
    // holds the home folder's lock. False when the socket cannot be made (error() says why).
    bool listen(const QString& home);
    QString error() const { return error_; }

    // What becomes of a reported number; unset, every call is answered "off".
    std::function<HandOverReply(const QString& reported)> receive;

private:
    void accept();
    void read(QLocalSocket* socket);

    QLocalServer* server_;
    QString error_;
};

// The client's side: hands `number` to the program running on `home`. Returns the exit code of
// --incoming-call (0 handed over; 1 no program runs on that home folder; 2 the program refused
// or did not answer) and, for the non-zero codes, what to tell the user.
struct HandOverResult {
    int exitCode = 0;
    QString message;
};
HandOverResult handOverCall(const QString& home, const QString& number);

}  // namespace fv::comm
