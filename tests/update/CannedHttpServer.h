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
        Whole,     // the whole body, then the connection closes
        Half,      // the full length announced, half the body sent, the connection kept open
        Cut,       // the full length announced, half the body sent, then the connection closes
        Silent,    // the request is read and never answered
    };
    struct Answer {
        int status = 200;
        QByteArray body;
        Delivery delivery = Delivery::Whole;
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
        const Answer answer = found != answers.end() ? found->second : Answer{404, "not here", Delivery::Whole};
        if (answer.delivery == Delivery::Silent) return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Canned\r\n";
        head += "Content-Type: application/octet-stream\r\n";
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        if (answer.delivery != Delivery::Half) head += "Connection: close\r\n";
        socket.write(head + "\r\n");
        if (answer.delivery == Delivery::Half) {
            socket.write(answer.body.left(answer.body.size() / 2));
            return;
        }
        socket.write(answer.delivery == Delivery::Cut ? answer.body.left(answer.body.size() / 2) : answer.body);
        socket.disconnectFromHost();
    }

    QTcpServer server_;
    std::map<QTcpSocket*, QByteArray> pending_;
};
