#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QNetworkReply>
#include <QObject>
#include <QSsl>
#include <QUrl>
#include <cstdint>
#include <utility>
#include <vector>

class QAbstractSocket;

// One GET over HTTP/1.1, spoken here rather than by Qt's network layer,
// which reads an answer that asks for a login (401, 407) whole before it
// reports anything. Every answer is reported at its headers, whatever its
// status; its body is taken from the socket only as it is read, so no more
// than the read buffer waits in memory and the server waits for the rest.
// A body is reported whole only when its end can be told from a cut: its
// announced length met, its last chunk read, or, over HTTPS only, the
// server's orderly end of the session; anything else fails.
// No credentials are ever sent, no proxy is used, and HTTPS is verified.
class HttpGet : public QObject {
    Q_OBJECT
public:
    // One line of the head, and the whole head with its interim answers
    // and the trailer of a chunked body, at most.
    static constexpr std::int64_t MaxLineBytes = 8 * 1024;
    static constexpr std::int64_t MaxHeadBytes = 64 * 1024;
    static constexpr int MaxHeaderLines = 256;

    // Starts at once. The address is http or https.
    HttpGet(const QUrl& url, std::int64_t readBufferBytes, QObject* parent = nullptr);
    ~HttpGet() override;

    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    const QUrl& Url() const { return url_; }
    // The status; 0 until the headers have arrived.
    int Status() const { return status_; }
    // The first header of that name (letter case ignored), trimmed; empty
    // when there is none.
    QByteArray Header(QByteArrayView name) const;
    // The body's announced length; -1 when none was announced.
    std::int64_t ContentLength() const { return contentLength_; }
    // Reads at most max bytes of the body that have arrived; 0 when none wait.
    std::int64_t Read(char* data, std::int64_t max);
    QByteArray Read(std::int64_t max);
    // Why the request failed; NoError while it has not.
    QNetworkReply::NetworkError Error() const { return error_; }
    bool IsFinished() const { return stage_ == Stage::Done || stage_ == Stage::Failed; }
    // Ends the request; no signal follows, whatever it had reached (its end
    // may already be known and not yet reported). It may be called from
    // within a slot of its own signals.
    void Abort();

signals:
    // The connection is made (and secured, for https); the request goes out.
    void Connected();
    // Status and headers have arrived; the body follows.
    void HeadersArrived();
    // Body bytes can be read.
    void ReadyRead();
    // The whole body has been read, or the request failed.
    void Finished();

private:
    enum class Stage { Connecting, Head, Body, Done, Failed, Aborted };
    // How the body's end is found.
    enum class Framing { None, Length, Chunked, Close };
    enum class Chunk { Size, Data, DataEnd, Trailer };

    void Start();
    void SendRequest();
    void SocketReadable();
    void SocketClosed();
    void SocketFailed();
    void AlertReceived(QSsl::AlertLevel level, QSsl::AlertType type, const QString& description);
    // Reads what has arrived of the head and reports it once complete.
    void ReadHead();
    bool TakeStatusLine(const QByteArray& line);
    bool TakeHeaderLine(const QByteArray& line);
    void HeadComplete();
    // One line of at most MaxLineBytes, without its end; false when none is
    // complete yet, or when it is longer or holds a CR that does not end it
    // (the request has then failed).
    bool ReadLine(QByteArray& line);
    // Counts a line of the head or trailer; false when the head is too long.
    bool Count(const QByteArray& line);
    // Reads a step of a chunked body; false when nothing more can be read now.
    bool ReadChunked(char* data, std::int64_t max, std::int64_t& produced);
    // Lets the reader take the body that has arrived.
    void OfferBody();
    // Ends the request here: the connection goes, Finished is still to come.
    void End(Stage stage, QNetworkReply::NetworkError error = QNetworkReply::NoError);
    // Reports the end, once.
    void Finish();

    QUrl url_;
    QAbstractSocket* socket_ = nullptr;
    Stage stage_ = Stage::Connecting;
    Framing framing_ = Framing::None;
    Chunk chunk_ = Chunk::Size;
    // Bytes left of the body (Length) or of the current chunk (Chunked).
    std::int64_t remaining_ = 0;
    std::int64_t headBytes_ = 0;
    bool statusLineRead_ = false;
    bool finishReported_ = false;
    // The server has ended the TLS session in order.
    bool closeNotified_ = false;
    int status_ = 0;
    std::int64_t contentLength_ = -1;
    std::vector<std::pair<QByteArray, QByteArray>> headers_;
    QNetworkReply::NetworkError error_ = QNetworkReply::NoError;
};
