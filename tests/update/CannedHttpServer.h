#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <vector>

// A web server on 127.0.0.1 in the test's own process that answers each
// path with a canned answer. Nothing leaves the machine.
class CannedHttpServer {
public:
    enum class Delivery {
        Whole,    // the whole body, then the connection closes
        Half,     // half the body sent, the connection kept open
        Cut,      // half the body sent, then the connection closes
        Silent,   // the request is read and never answered
        Stall,    // the head sent, then nothing, the connection kept open
        Endless,  // the body sent again and again until the client goes
    };
    // The Content-Length announced: the body's own, or none at all.
    static constexpr qint64 BodyLength = -1;
    static constexpr qint64 NoLength = -2;

    struct Answer {
        int status = 200;
        QByteArray body;
        Delivery delivery = Delivery::Whole;
        qint64 length = BodyLength;
        // Where a redirect points.
        QByteArray location = {};
    };

    CannedHttpServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Read(*socket); });
        });
    }

    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    quint16 Port() const { return server_.serverPort(); }

    std::map<QByteArray, Answer> answers;
    // The paths asked for, in order.
    std::vector<QByteArray> requests;

private:
    void Read(QTcpSocket& socket)
    {
        QByteArray& pending = pending_[&socket];
        pending += socket.readAll();
        const qsizetype end = pending.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> requestLine = pending.left(pending.indexOf("\r\n")).split(' ');
        pending.clear();
        const QByteArray path = requestLine.value(1);
        requests.push_back(path);
        const auto found = answers.find(path);
        const Answer answer = found != answers.end() ? found->second : Answer{404, "not here"};
        if (answer.delivery == Delivery::Silent) return;
        const bool keepOpen = answer.delivery == Delivery::Half || answer.delivery == Delivery::Stall;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Canned\r\n";
        head += "Content-Type: application/octet-stream\r\n";
        const qint64 length = answer.length == BodyLength ? answer.body.size() : answer.length;
        if (length >= 0 && answer.delivery != Delivery::Endless)
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        if (!answer.location.isEmpty()) head += "Location: " + answer.location + "\r\n";
        if (!keepOpen) head += "Connection: close\r\n";
        socket.write(head + "\r\n");
        switch (answer.delivery) {
        case Delivery::Stall: return;
        case Delivery::Half: socket.write(answer.body.left(answer.body.size() / 2)); return;
        case Delivery::Endless:
            QObject::connect(&socket, &QTcpSocket::bytesWritten, &socket, [&socket, body = answer.body] {
                if (socket.state() == QAbstractSocket::ConnectedState && socket.bytesToWrite() < body.size())
                    socket.write(body);
            });
            socket.write(answer.body);
            return;
        case Delivery::Cut: socket.write(answer.body.left(answer.body.size() / 2)); break;
        default: socket.write(answer.body); break;
        }
        socket.disconnectFromHost();
    }

    QTcpServer server_;
    std::map<QTcpSocket*, QByteArray> pending_;
};
