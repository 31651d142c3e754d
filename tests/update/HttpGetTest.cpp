#include <gtest/gtest.h>

#include <QAbstractSocket>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <map>
#include <string>
#include <vector>

#include "support/qt/SpinUntil.h"
#include "update/CannedHttpServer.h"
#include "update/HttpGet.h"
#include "update/TlsHttpServer.h"

namespace {

// A server on 127.0.0.1 in the test's own process that answers every
// request with the same bytes, as they are, and closes the connection
// unless told to keep it.
class RawHttpServer {
public:
    RawHttpServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Read(*socket); });
        });
    }

    QByteArray answer;
    bool keepOpen = false;
    // Where the answer is cut in two, the second part held back until
    // SendRest; -1 sends it whole.
    qsizetype splitAt = -1;
    // The heads of the requests, in order.
    std::vector<QByteArray> requests;

    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    // Sends what was held back of every answer.
    void SendRest()
    {
        for (const auto& [socket, rest] : held_) Send(*socket, rest);
        held_.clear();
    }

private:
    void Read(QTcpSocket& socket)
    {
        QByteArray& pending = pending_[&socket];
        pending += socket.readAll();
        const qsizetype end = pending.indexOf("\r\n\r\n");
        if (end < 0) return;
        requests.push_back(pending.left(end));
        pending.clear();
        if (splitAt < 0) {
            Send(socket, answer);
            return;
        }
        socket.write(answer.left(splitAt));
        held_[&socket] = answer.mid(splitAt);
    }

    void Send(QTcpSocket& socket, const QByteArray& bytes)
    {
        socket.write(bytes);
        if (!keepOpen) socket.disconnectFromHost();
    }

    QTcpServer server_;
    std::map<QTcpSocket*, QByteArray> pending_;
    std::map<QTcpSocket*, QByteArray> held_;
};

struct Outcome {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    bool finished = false;
};

// Records the answer, read as the update window reads it: at every sign
// of data.
void Watch(HttpGet& get, Outcome& outcome)
{
    QObject::connect(&get, &HttpGet::HeadersArrived, [&] { outcome.status = get.Status(); });
    QObject::connect(&get, &HttpGet::ReadyRead, [&] { outcome.body += get.Read(1 << 20); });
    QObject::connect(&get, &HttpGet::Finished, [&] {
        outcome.finished = true;
        outcome.error = get.Error();
    });
}

Outcome Get(const QString& url)
{
    Outcome outcome;
    HttpGet get(QUrl(url), 64 * 1024);
    Watch(get, outcome);
    SpinUntil([&] { return outcome.finished; }, 5000);
    return outcome;
}

}  // namespace

// The client reads an answer by its own framing; what it cannot read for
// certain ends the request as a failure rather than as a body.
TEST(HttpGetTest, AnAnswerIsReadByItsFramingAndAnythingElseFails)
{
    const QByteArray longLine = "X-Long: " + QByteArray(HttpGet::MaxLineBytes, 'x') + "\r\n";
    QByteArray manyHeaders;
    for (int i = 0; i <= HttpGet::MaxHeaderLines; ++i) manyHeaders += "X-" + QByteArray::number(i) + ": 1\r\n";
    struct Case {
        const char* what;
        QByteArray answer;
        QNetworkReply::NetworkError error;
        int status;
        QByteArray body;
    };
    using E = QNetworkReply::NetworkError;
    const QByteArray hello = CannedHttpServer::InChunks("hello");
    const Case cases[] = {
        {"an announced length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello and more", E::NoError, 200, "hello"},
        {"chunks with extensions and a trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;a=b\r\nhello\r\n6\r\n world\r\n0\r\nX-T: 1\r\n\r\n",
         E::NoError, 200, "hello world"},
        {"chunks and a length at once",
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n0\r\n\r\n",
         E::ProtocolFailure, 0, ""},
        {"chunks named in any case, beside an empty list element",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: , Chunked \r\n\r\n" + hello, E::NoError, 200, "hello"},
        {"chunks in another coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n" + hello,
         E::ProtocolFailure, 0, ""},
        {"another coding on a line of its own",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n" + hello, E::ProtocolFailure,
         0, ""},
        {"chunks named twice on one line", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, chunked\r\n\r\n" + hello,
         E::ProtocolFailure, 0, ""},
        {"chunks in chunks, named on two lines",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n" +
             CannedHttpServer::InChunks(hello),
         E::ProtocolFailure, 0, ""},
        {"a coding that is not chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\n\r\nhello",
         E::ProtocolFailure, 0, ""},
        // Over plain HTTP the end of the connection cannot be told from a cut.
        {"a page up to the end of the connection", "HTTP/1.0 200 OK\r\n\r\nall of it", E::ProtocolFailure, 0, ""},
        {"an error page up to the end of the connection", "HTTP/1.1 404 Not Found\r\n\r\nnot here",
         E::RemoteHostClosedError, 404, "not here"},
        {"a bare CR in a header", "HTTP/1.1 200 OK\r\nX-A: 1\rX-B: 2\r\nContent-Length: 2\r\n\r\nok",
         E::ProtocolFailure, 0, ""},
        {"an interim answer first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
         E::NoError, 200, "ok"},
        {"no body", "HTTP/1.1 204 No Content\r\nContent-Length: 7\r\n\r\nignored", E::NoError, 204, ""},
        {"a length of the same value twice", "HTTP/1.1 200 OK\r\nContent-Length: 2, 2\r\n\r\nok", E::NoError, 200,
         "ok"},
        {"lengths that differ", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nabc",
         E::ProtocolFailure, 0, ""},
        {"a length that is no number", "HTTP/1.1 200 OK\r\nContent-Length: +2\r\n\r\nab", E::ProtocolFailure, 0, ""},
        {"a body shorter than announced", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf", E::RemoteHostClosedError,
         200, "half"},
        {"chunks cut off", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", E::RemoteHostClosedError,
         200, "hel"},
        {"a chunk size that is no number", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
         E::ProtocolFailure, 200, ""},
        {"a chunk longer than its size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n",
         E::ProtocolFailure, 200, "ab"},
        {"a folded header", "HTTP/1.1 200 OK\r\nX-A: 1\r\n continued\r\n\r\n", E::ProtocolFailure, 0, ""},
        {"a header line beyond the bound", "HTTP/1.1 200 OK\r\n" + longLine + "\r\n", E::ProtocolFailure, 0, ""},
        {"more header lines than the bound", "HTTP/1.1 200 OK\r\n" + manyHeaders + "\r\n", E::ProtocolFailure, 0, ""},
        {"a body in a coding not asked for", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 2\r\n\r\nab",
         E::ProtocolFailure, 0, ""},
        {"no HTTP", "SSH-2.0-OpenSSH_9.2\r\n", E::ProtocolFailure, 0, ""},
        {"nothing", "", E::RemoteHostClosedError, 0, ""},
    };
    RawHttpServer server;
    for (const Case& c : cases) {
        server.answer = c.answer;
        const Outcome outcome = Get(server.Base() + "/a");
        ASSERT_TRUE(outcome.finished) << c.what;
        EXPECT_EQ(outcome.error, c.error) << c.what;
        EXPECT_EQ(outcome.status, c.status) << c.what;
        EXPECT_EQ(outcome.body, c.body) << c.what;
    }
}

// A line of the most bytes a line may have is taken however its bytes
// arrive, its end in one piece or in two; one byte more is refused, also
// where the line ends without CR.
TEST(HttpGetTest, ALineAtTheBoundIsTakenHoweverItsBytesArrive)
{
    const QByteArray head = "HTTP/1.1 200 OK\r\n";
    const QByteArray atBound = "X-Long: " + QByteArray(HttpGet::MaxLineBytes - 8, 'x');
    const QByteArray rest = "Content-Length: 2\r\n\r\nok";
    struct Case {
        const char* what;
        QByteArray answer;
        qsizetype splitAt;
        QNetworkReply::NetworkError error;
    };
    using E = QNetworkReply::NetworkError;
    const Case cases[] = {
        {"whole", head + atBound + "\r\n" + rest, -1, E::NoError},
        {"cut between its CR and LF", head + atBound + "\r\n" + rest, head.size() + atBound.size() + 1, E::NoError},
        {"cut before its CR", head + atBound + "\r\n" + rest, head.size() + atBound.size(), E::NoError},
        {"ended by LF alone", head + atBound + "\n" + rest, -1, E::NoError},
        {"a byte more, ended by LF alone", head + atBound + "x\n" + rest, -1, E::ProtocolFailure},
        {"a byte more, cut before its CR", head + atBound + "x\r\n" + rest, head.size() + atBound.size() + 1,
         E::ProtocolFailure},
    };
    RawHttpServer server;
    for (const Case& c : cases) {
        server.answer = c.answer;
        server.splitAt = c.splitAt;
        Outcome outcome;
        HttpGet get(QUrl(server.Base() + "/a"), 64 * 1024);
        Watch(get, outcome);
        if (c.splitAt >= 0) {
            // The rest is sent only once the client has the first part: its
            // status line taken and the long line waiting for its end (or the
            // request ended on it).
            const auto* socket = get.findChild<QAbstractSocket*>();
            ASSERT_NE(socket, nullptr);
            const qsizetype waiting = c.splitAt - head.size();
            ASSERT_TRUE(SpinUntil([&] { return outcome.finished || socket->bytesAvailable() == waiting; }, 5000))
                << c.what;
            server.SendRest();
        }
        ASSERT_TRUE(SpinUntil([&] { return outcome.finished; }, 5000)) << c.what;
        EXPECT_EQ(outcome.error, c.error) << c.what;
        EXPECT_EQ(outcome.body, c.error == E::NoError ? QByteArray("ok") : QByteArray()) << c.what;
    }
}

// Any status is reported at its headers, one that asks for a login too,
// and nothing of the body is taken until it is read. The request names
// the path and host and carries no credentials, whatever the address holds.
TEST(HttpGetTest, ALoginAskedForIsReportedAtItsHeadersAndNoCredentialsAreSent)
{
    RawHttpServer server;
    server.keepOpen = true;
    server.answer =
        "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\nContent-Length: 100000\r\n\r\n" +
        QByteArray(1000, 'b');
    QUrl url(server.Base() + QStringLiteral("/files/a b.zip?v=1"));
    url.setUserInfo(QStringLiteral("anna:secret"));
    HttpGet get(url, 64 * 1024);
    int status = 0;
    QObject::connect(&get, &HttpGet::HeadersArrived, [&] { status = get.Status(); });
    ASSERT_TRUE(SpinUntil([&] { return status != 0; }, 5000));
    EXPECT_EQ(status, 401);
    EXPECT_EQ(get.Header("www-authenticate"), "Basic realm=\"x\"");
    EXPECT_EQ(get.ContentLength(), 100000);
    EXPECT_FALSE(get.IsFinished());
    ASSERT_EQ(server.requests.size(), 1u);
    const QByteArray request = server.requests[0];
    EXPECT_TRUE(request.startsWith("GET /files/a%20b.zip?v=1 HTTP/1.1\r\n")) << request.toStdString();
    EXPECT_TRUE(request.contains("\r\nHost: 127.0.0.1:" + QByteArray::number(url.port()) + "\r\n"));
    EXPECT_FALSE(request.toLower().contains("authorization"));
    EXPECT_FALSE(request.contains("secret"));
    get.Abort();
}

TEST(HttpGetTest, AnAddressThatIsNotOnTheWebFails)
{
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/a.zip", "http:///a.zip"}) {
        const Outcome outcome = Get(QString::fromLatin1(url));
        EXPECT_TRUE(outcome.finished) << url;
        EXPECT_EQ(outcome.error, QNetworkReply::ProtocolUnknownError) << url;
    }
}

// Once aborted, a request says nothing more, wherever it was: before it
// started, its address refused or not, at its headers, or with its whole
// body read and its end still to be reported. It may be aborted from within
// its own signals.
TEST(HttpGetTest, NothingFollowsAnAbort)
{
    enum class When { AtOnce, AtHeaders, AfterTheWholeBody };
    struct Case {
        const char* what;
        QString path;
        When when;
    };
    RawHttpServer server;
    server.answer = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";
    const Case cases[] = {
        {"a refused address, before it starts", QStringLiteral("ftp://127.0.0.1/a.zip"), When::AtOnce},
        {"an address without a host, before it starts", QStringLiteral("http:///a.zip"), When::AtOnce},
        {"a sound address, before it starts", server.Base() + "/a", When::AtOnce},
        {"at the headers", server.Base() + "/a", When::AtHeaders},
        {"after the whole body", server.Base() + "/a", When::AfterTheWholeBody},
    };
    for (const Case& c : cases) {
        HttpGet get(QUrl(c.path), 64 * 1024);
        bool aborted = false;
        QByteArray body;
        std::vector<std::string> heardAfter;
        const auto abort = [&] {
            get.Abort();
            aborted = true;
        };
        const auto heard = [&](const char* signal) {
            if (aborted) heardAfter.emplace_back(signal);
            return !aborted;
        };
        QObject::connect(&get, &HttpGet::Connected, [&] { heard("Connected"); });
        QObject::connect(&get, &HttpGet::HeadersArrived, [&] {
            if (heard("HeadersArrived") && c.when == When::AtHeaders) abort();
        });
        QObject::connect(&get, &HttpGet::ReadyRead, [&] {
            if (!heard("ReadyRead")) return;
            body += get.Read(1 << 20);
            if (c.when == When::AfterTheWholeBody && body == "hello") abort();
        });
        QObject::connect(&get, &HttpGet::Finished, [&] { heard("Finished"); });
        if (c.when == When::AtOnce) abort();
        ASSERT_TRUE(SpinUntil([&] { return aborted; }, 5000)) << c.what;
        // Long enough for anything queued to arrive.
        SpinUntil([] { return false; }, 200);
        EXPECT_EQ(heardAfter, std::vector<std::string>{}) << c.what;
    }
}

// Over HTTPS the server's certificate must be one the system trusts: an
// unknown one ends the request before anything is asked, and a trusted one
// carries the request and its answer.
TEST(HttpGetTest, HttpsAsksOnlyAServerWhoseCertificateIsTrusted)
{
    TlsHttpServer server;
    if (!server.IsReady()) GTEST_SKIP() << "no TLS here";
    server.answer = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nsecret";
    const QString url = server.Base() + QStringLiteral("/a");

    Outcome outcome = Get(url);
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.error, QNetworkReply::SslHandshakeFailedError);
    EXPECT_TRUE(outcome.body.isEmpty());
    EXPECT_EQ(server.requests, 0);

    {
        const TlsHttpServer::Trust trust(server);
        outcome = Get(url);
    }
    EXPECT_EQ(outcome.error, QNetworkReply::NoError);
    EXPECT_EQ(outcome.body, "secret");
    EXPECT_EQ(server.requests, 1);
}

// Over HTTPS a body without a length or chunks is whole only when the server
// ends the TLS session in order; a connection that just ends may have been
// cut. A body with its own end needs no such ending.
TEST(HttpGetTest, OverHttpsABodyUpToTheEndIsWholeOnlyAfterTheSessionsOrderlyEnd)
{
    TlsHttpServer server;
    if (!server.IsReady()) GTEST_SKIP() << "no TLS here";
    const TlsHttpServer::Trust trust(server);
    using Ending = TlsHttpServer::Ending;
    struct Case {
        const char* what;
        QByteArray answer;
        Ending ending;
        QNetworkReply::NetworkError error;
    };
    const QByteArray toTheEnd = "HTTP/1.1 200 OK\r\n\r\nall of it";
    const Case cases[] = {
        {"up to an orderly end", toTheEnd, Ending::Orderly, QNetworkReply::NoError},
        {"up to a cut", toTheEnd, Ending::Cut, QNetworkReply::RemoteHostClosedError},
        {"an announced length, then a cut", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nall of it", Ending::Cut,
         QNetworkReply::NoError},
    };
    for (const Case& c : cases) {
        server.answer = c.answer;
        server.ending = c.ending;
        const Outcome outcome = Get(server.Base() + QStringLiteral("/a"));
        ASSERT_TRUE(outcome.finished) << c.what;
        EXPECT_EQ(outcome.error, c.error) << c.what;
        if (c.error == QNetworkReply::NoError) {
            EXPECT_EQ(outcome.body, "all of it") << c.what;
        }
    }
}
