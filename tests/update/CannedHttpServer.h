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
    // The Content-Length announced: the body's own, or none at all, or none
    // with the body sent in chunks (half a body: one chunk, and no last one).
    static constexpr qint64 BodyLength = -1;
    static constexpr qint64 NoLength = -2;
    static constexpr qint64 Chunked = -3;

    struct Answer {
        int status = 200;
        QByteArray body;
        Delivery delivery = Delivery::Whole;
        qint64 length = BodyLength;
        // Where a redirect points.
        QByteArray location = {};
        // Further header lines, each ending in CR LF.
        QByteArray headers = {};
    };

    // The body as one chunk and the last one.
    static QByteArray InChunks(const QByteArray& body) { return Chunk(body) + "0\r\n\r\n"; }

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
        const bool chunked = answer.length == Chunked;
        if (chunked) head += "Transfer-Encoding: chunked\r\n";
        if (!keepOpen) head += "Connection: close\r\n";
        socket.write(head + answer.headers + "\r\n");
        const QByteArray half = answer.body.left(answer.body.size() / 2);
        const QByteArray body = chunked ? Chunk(answer.body) : answer.body;
        switch (answer.delivery) {
        case Delivery::Stall: return;
        case Delivery::Half: socket.write(chunked ? Chunk(half) : half); return;
        case Delivery::Endless:
            QObject::connect(&socket, &QTcpSocket::bytesWritten, &socket, [&socket, body] {
                if (socket.state() == QAbstractSocket::ConnectedState && socket.bytesToWrite() < body.size())
                    socket.write(body);
            });
            socket.write(body);
            return;
        case Delivery::Cut: socket.write(chunked ? Chunk(half) : half); break;
        default: socket.write(chunked ? InChunks(answer.body) : answer.body); break;
        }
        socket.disconnectFromHost();
    }

    // A chunk of the data; none for no data, which would be the last chunk.
    static QByteArray Chunk(const QByteArray& data)
    {
        if (data.isEmpty()) return {};
        return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
    }

    QTcpServer server_;
    std::map<QTcpSocket*, QByteArray> pending_;
};
