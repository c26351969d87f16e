// A certificate for 127.0.0.1 and its key, made by openssl in a temporary folder for the local
// servers of the tests (HTTPS gateway, SMTP with STARTTLS); clients trust it as an extra authority.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace fv::test {

struct TestCertificate {
    QTemporaryDir dir;
    QString certFile = dir.filePath("cert.pem");
    QString keyFile = dir.filePath("key.pem");
    bool made = false;

    TestCertificate() {
        QProcess p;
        p.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", keyFile, "-out", certFile,
                            "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        made = p.waitForFinished(60'000) && p.exitCode() == 0;
    }
};

}  // namespace fv::test
