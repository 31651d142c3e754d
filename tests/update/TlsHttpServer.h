#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <map>

// An HTTPS server on 127.0.0.1 in the test's own process, with a certificate
// made for it that nobody trusts until a Trust says so. It answers every
// request with the same bytes, as they are, and then ends the connection.
class TlsHttpServer {
public:
    enum class Ending {
        Orderly,  // the TLS session's closing message, then the connection closes
        Cut,      // the connection closes under the session, without that message
    };

    TlsHttpServer()
    {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (!QSslSocket::supportsSsl() || openssl.isEmpty() || !folder_.isValid()) return;
        QProcess make;
        make.setWorkingDirectory(folder_.path());
        make.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "key.pem", "-out", "cert.pem",
                             "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        if (!make.waitForFinished(60000) || make.exitCode() != 0) return;
        QFile certFile(QDir(folder_.path()).filePath(QStringLiteral("cert.pem")));
        QFile keyFile(QDir(folder_.path()).filePath(QStringLiteral("key.pem")));
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) return;
        certificate_ = QSslCertificate(&certFile, QSsl::Pem);
        const QSslKey key(&keyFile, QSsl::Rsa, QSsl::Pem);

        QSslConfiguration serving = QSslConfiguration::defaultConfiguration();
        serving.setLocalCertificate(certificate_);
        serving.setPrivateKey(key);
        serving.setPeerVerifyMode(QSslSocket::VerifyNone);
        server_.setSslConfiguration(serving);
        if (!server_.listen(QHostAddress::LocalHost, 0)) return;
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { Read(*static_cast<QSslSocket*>(socket)); });
        });
        ready_ = true;
    }

    // Whether TLS and a certificate could be had here; nothing listens otherwise.
    bool IsReady() const { return ready_; }
    QString Base() const { return QStringLiteral("https://127.0.0.1:%1").arg(server_.serverPort()); }

    QByteArray answer;
    Ending ending = Ending::Orderly;
    // Requests answered.
    int requests = 0;

    // The default TLS configuration trusts the server's certificate while
    // one of these lives.
    class Trust {
    public:
        explicit Trust(const TlsHttpServer& server) : before_(QSslConfiguration::defaultConfiguration())
        {
            QSslConfiguration trusting = before_;
            trusting.addCaCertificate(server.certificate_);
            QSslConfiguration::setDefaultConfiguration(trusting);
        }
        ~Trust() { QSslConfiguration::setDefaultConfiguration(before_); }
        Trust(const Trust&) = delete;
        Trust& operator=(const Trust&) = delete;

    private:
        QSslConfiguration before_;
    };

private:
    void Read(QSslSocket& socket)
    {
        QByteArray& pending = pending_[&socket];
        pending += socket.readAll();
        if (!pending.contains("\r\n\r\n")) return;
        pending.clear();
        ++requests;
        socket.write(answer);
        if (ending == Ending::Orderly) {
            socket.disconnectFromHost();
            return;
        }
        // Once every byte of the answer has gone to the system, the
        // connection is dropped without a word of TLS.
        QObject::connect(&socket, &QSslSocket::encryptedBytesWritten, &socket, [&socket] {
            if (socket.bytesToWrite() == 0 && socket.encryptedBytesToWrite() == 0) socket.abort();
        });
    }

    QTemporaryDir folder_;
    QSslServer server_;
    QSslCertificate certificate_;
    std::map<QSslSocket*, QByteArray> pending_;
    bool ready_ = false;
};
