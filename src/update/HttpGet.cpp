#include "update/HttpGet.h"

#include <QNetworkProxy>
#include <QSslSocket>
#include <QTcpSocket>
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool SameName(QByteArrayView a, QByteArrayView b)
{
    return Text::EqualsIgnoreCase(std::string_view(a.data(), static_cast<std::size_t>(a.size())),
                                  std::string_view(b.data(), static_cast<std::size_t>(b.size())));
}

// "HTTP/1.x 200 reason": the status, or 0 for any other line.
int StatusOf(const QByteArray& line)
{
    constexpr qsizetype StatusAt = 9;
    if (line.size() < StatusAt + 3 || !line.startsWith("HTTP/1.") || !IsDigit(line[7]) || line[8] != ' ') return 0;
    int status = 0;
    for (qsizetype i = StatusAt; i < StatusAt + 3; ++i) {
        if (!IsDigit(line[i])) return 0;
        status = status * 10 + (line[i] - '0');
    }
    if (line.size() > StatusAt + 3 && line[StatusAt + 3] != ' ') return 0;
    return status >= 100 ? status : 0;
}

}  // namespace

HttpGet::HttpGet(const QUrl& url, std::int64_t readBufferBytes, QObject* parent) : QObject(parent), url_(url)
{
    const std::string scheme = Text::FoldedCase(url.scheme().toStdString());
    const bool secure = scheme == "https";
    if (secure) {
        auto* socket = new QSslSocket(this);
        // Certificates are checked as the system trusts them; an error ends the
        // handshake, none is ignored.
        connect(socket, &QSslSocket::encrypted, this, &HttpGet::SendRequest);
        connect(socket, &QSslSocket::alertReceived, this, &HttpGet::AlertReceived);
        socket_ = socket;
    } else {
        socket_ = new QTcpSocket(this);
        connect(socket_, &QAbstractSocket::connected, this, &HttpGet::SendRequest);
    }
    socket_->setProxy(QNetworkProxy::NoProxy);
    socket_->setReadBufferSize(readBufferBytes);
    connect(socket_, &QAbstractSocket::readyRead, this, &HttpGet::SocketReadable);
    connect(socket_, &QAbstractSocket::disconnected, this, &HttpGet::SocketClosed);
    connect(socket_, &QAbstractSocket::errorOccurred, this, &HttpGet::SocketFailed);
    if ((!secure && scheme != "http") || url.host().isEmpty()) End(Stage::Failed, QNetworkReply::ProtocolUnknownError);
    // From the event loop, so that whoever made the request hears every signal.
    QMetaObject::invokeMethod(this, &HttpGet::Start, Qt::QueuedConnection);
}

HttpGet::~HttpGet()
{
    Abort();
}

void HttpGet::Start()
{
    if (stage_ == Stage::Failed) {
        Finish();
        return;
    }
    if (stage_ != Stage::Connecting) return;
    const bool secure = qobject_cast<QSslSocket*>(socket_) != nullptr;
    const QString host = url_.host(QUrl::FullyEncoded);
    const auto port = static_cast<quint16>(url_.port(secure ? 443 : 80));
    if (auto* socket = qobject_cast<QSslSocket*>(socket_)) socket->connectToHostEncrypted(host, port);
    else socket_->connectToHost(host, port);
}

void HttpGet::Abort()
{
    // A request that has ended may still have its Finished to come, from the
    // event loop: it is silenced too.
    if (IsFinished()) stage_ = Stage::Aborted;
    else End(Stage::Aborted);
}

QByteArray HttpGet::Header(QByteArrayView name) const
{
    for (const auto& [key, value] : headers_)
        if (SameName(key, name)) return value;
    return {};
}

void HttpGet::SendRequest()
{
    if (stage_ != Stage::Connecting) return;
    stage_ = Stage::Head;
    emit Connected();
    if (stage_ != Stage::Head) return;
    QByteArray target = url_.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) target = "/";
    if (url_.hasQuery()) target += '?' + url_.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url_.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) host = '[' + host + ']';
    if (url_.port() != -1) host += ':' + QByteArray::number(url_.port());
    // The body as it is, one answer, and the connection closed after it.
    socket_->write("GET " + target + " HTTP/1.1\r\nHost: " + host +
                   "\r\nUser-Agent: Kalvon\r\nAccept: */*\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n");
}

void HttpGet::SocketReadable()
{
    if (stage_ == Stage::Head) ReadHead();
    if (stage_ == Stage::Body) OfferBody();
    if (IsFinished()) Finish();
}

void HttpGet::SocketClosed()
{
    // What arrived before the end is read first.
    while (stage_ == Stage::Head || stage_ == Stage::Body) {
        const std::int64_t waiting = socket_->bytesAvailable();
        if (stage_ == Stage::Head) ReadHead();
        else OfferBody();
        if (socket_->bytesAvailable() == waiting || socket_->bytesAvailable() == 0) break;
    }
    // A body that runs to the end of the connection is whole only when the
    // server ended the TLS session in order; a connection that just ends may
    // have been cut.
    if (stage_ == Stage::Body && framing_ == Framing::Close && closeNotified_) End(Stage::Done);
    else if (stage_ == Stage::Connecting || stage_ == Stage::Head || stage_ == Stage::Body)
        End(Stage::Failed, QNetworkReply::RemoteHostClosedError);
    Finish();
}

void HttpGet::AlertReceived(QSsl::AlertLevel, QSsl::AlertType type, const QString&)
{
    if (type != QSsl::AlertType::CloseNotify) return;
    // The server's orderly end of the session: nothing follows it. Taken up
    // from the event loop, not from within the socket's own decryption.
    closeNotified_ = true;
    QMetaObject::invokeMethod(this, &HttpGet::SocketClosed, Qt::QueuedConnection);
}

void HttpGet::SocketFailed()
{
    QNetworkReply::NetworkError error = QNetworkReply::UnknownNetworkError;
    switch (socket_->error()) {
    // The end of the connection, which may end the body too.
    case QAbstractSocket::RemoteHostClosedError: return;
    case QAbstractSocket::ConnectionRefusedError: error = QNetworkReply::ConnectionRefusedError; break;
    case QAbstractSocket::HostNotFoundError: error = QNetworkReply::HostNotFoundError; break;
    case QAbstractSocket::SocketTimeoutError: error = QNetworkReply::TimeoutError; break;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError: error = QNetworkReply::SslHandshakeFailedError; break;
    default: break;
    }
    if (IsFinished() || stage_ == Stage::Aborted) return;
    End(Stage::Failed, error);
    Finish();
}

bool HttpGet::ReadLine(QByteArray& line)
{
    // A line of the most bytes may wait for the LF after its CR.
    if (!socket_->canReadLine()) {
        if (socket_->bytesAvailable() > MaxLineBytes + 1) End(Stage::Failed, QNetworkReply::ProtocolFailure);
        return false;
    }
    line = socket_->readLine(MaxLineBytes + 3);
    if (!line.endsWith('\n')) {
        End(Stage::Failed, QNetworkReply::ProtocolFailure);
        return false;
    }
    line.chop(line.endsWith("\r\n") ? 2 : 1);
    if (line.size() > MaxLineBytes) {
        End(Stage::Failed, QNetworkReply::ProtocolFailure);
        return false;
    }
    // A CR that does not end the line is read differently by others: not
    // trusted.
    if (line.contains('\r')) {
        End(Stage::Failed, QNetworkReply::ProtocolFailure);
        return false;
    }
    return true;
}

bool HttpGet::Count(const QByteArray& line)
{
    headBytes_ += line.size() + 2;
    if (headBytes_ <= MaxHeadBytes) return true;
    End(Stage::Failed, QNetworkReply::ProtocolFailure);
    return false;
}

void HttpGet::ReadHead()
{
    QByteArray line;
    while (stage_ == Stage::Head && ReadLine(line) && Count(line)) {
        if (!statusLineRead_) {
            if (!TakeStatusLine(line)) return;
        } else if (!line.isEmpty()) {
            if (!TakeHeaderLine(line)) return;
        } else if (status_ < 200) {
            // An interim answer; the final one follows. A switch of
            // protocols was not asked for.
            if (status_ == 101) {
                End(Stage::Failed, QNetworkReply::ProtocolFailure);
                return;
            }
            statusLineRead_ = false;
            status_ = 0;
            headers_.clear();
        } else {
            HeadComplete();
        }
    }
}

bool HttpGet::TakeStatusLine(const QByteArray& line)
{
    status_ = StatusOf(line);
    statusLineRead_ = status_ != 0;
    if (!statusLineRead_) End(Stage::Failed, QNetworkReply::ProtocolFailure);
    return statusLineRead_;
}

bool HttpGet::TakeHeaderLine(const QByteArray& line)
{
    const qsizetype colon = line.indexOf(':');
    const QByteArray name = line.left(colon);
    // A folded line, or a name with blanks, is read differently by others:
    // not trusted.
    if (colon <= 0 || name.contains(' ') || name.contains('\t') || headers_.size() >= std::size_t(MaxHeaderLines)) {
        End(Stage::Failed, QNetworkReply::ProtocolFailure);
        return false;
    }
    headers_.emplace_back(name, line.mid(colon + 1).trimmed());
    return true;
}

void HttpGet::HeadComplete()
{
    // How the body ends: in chunks, else at the announced length, which
    // every Content-Length must give alike, else at the end of the
    // connection. Both chunks and a length at once are read differently by
    // others: not trusted.
    std::int64_t length = -1;
    bool lengthSound = true;
    bool lengthGiven = false;
    for (const auto& [name, value] : headers_) {
        if (!SameName(name, "Content-Length")) continue;
        lengthGiven = true;
        for (const QByteArray& part : value.split(',')) {
            const QByteArray digits = part.trimmed();
            const bool number = !digits.isEmpty() && digits.size() <= 18 &&
                                std::all_of(digits.begin(), digits.end(), IsDigit);
            const std::int64_t parsed = number ? digits.toLongLong() : -1;
            if (!number || (length >= 0 && parsed != length)) lengthSound = false;
            length = parsed;
        }
    }
    // Every Transfer-Encoding line, read together as one list. The request
    // asked for no coding, so chunks alone, named once, are readable; any
    // other coding, or chunks in chunks, would leave its own bytes in the body.
    bool codingGiven = false;
    int codings = 0;
    bool chunked = false;
    for (const auto& [name, value] : headers_) {
        if (!SameName(name, "Transfer-Encoding")) continue;
        codingGiven = true;
        for (const QByteArray& part : value.split(',')) {
            const QByteArray coding = part.trimmed();
            if (coding.isEmpty()) continue;
            ++codings;
            chunked = SameName(coding, "chunked");
        }
    }
    const bool codingSound = !codingGiven || (codings == 1 && chunked);
    if (!lengthSound || !codingSound || (lengthGiven && codingGiven)) {
        End(Stage::Failed, QNetworkReply::ProtocolFailure);
        return;
    }
    if (status_ == 204 || status_ == 304) {
        framing_ = Framing::None;
    } else if (codingGiven) {
        framing_ = Framing::Chunked;
    } else if (lengthGiven) {
        framing_ = length > 0 ? Framing::Length : Framing::None;
        contentLength_ = remaining_ = length;
    } else {
        framing_ = Framing::Close;
    }
    const bool success = status_ >= 200 && status_ <= 299;
    // Asked for as it is, a body in another coding cannot be taken as the
    // page or the archive.
    const QByteArray contentCoding = Header("Content-Encoding");
    if (success && !contentCoding.isEmpty() && !SameName(contentCoding, "identity")) {
        End(Stage::Failed, QNetworkReply::ProtocolFailure);
        return;
    }
    // Over plain HTTP nothing tells the end of the connection from a cut, so
    // a body that runs to it is never whole: a success framed so is refused
    // before anything of it is read.
    if (success && framing_ == Framing::Close && qobject_cast<QSslSocket*>(socket_) == nullptr) {
        End(Stage::Failed, QNetworkReply::ProtocolFailure);
        return;
    }
    stage_ = Stage::Body;
    emit HeadersArrived();
    if (stage_ == Stage::Body && framing_ == Framing::None) End(Stage::Done);
}

std::int64_t HttpGet::Read(char* data, std::int64_t max)
{
    std::int64_t produced = 0;
    while (stage_ == Stage::Body && framing_ != Framing::None && produced < max) {
        if (framing_ == Framing::Chunked) {
            if (!ReadChunked(data, max, produced)) break;
            continue;
        }
        const std::int64_t want = framing_ == Framing::Length ? std::min(max - produced, remaining_) : max - produced;
        const std::int64_t got = socket_->read(data + produced, want);
        if (got <= 0) break;
        produced += got;
        if (framing_ != Framing::Length) continue;
        remaining_ -= got;
        if (remaining_ == 0) End(Stage::Done);
    }
    // Reported from the event loop, not from within the reader's own read.
    if (IsFinished() && !finishReported_) QMetaObject::invokeMethod(this, &HttpGet::Finish, Qt::QueuedConnection);
    return produced;
}

QByteArray HttpGet::Read(std::int64_t max)
{
    // A chunked body's bytes are fewer than those that carry them.
    const std::int64_t arrived = stage_ == Stage::Body ? socket_->bytesAvailable() : 0;
    QByteArray data(static_cast<qsizetype>(std::min(max, arrived)), Qt::Uninitialized);
    data.resize(static_cast<qsizetype>(Read(data.data(), data.size())));
    return data;
}

bool HttpGet::ReadChunked(char* data, std::int64_t max, std::int64_t& produced)
{
    QByteArray line;
    switch (chunk_) {
    case Chunk::Size: {
        if (!ReadLine(line)) return false;
        // The size in hexadecimal, then extensions that say nothing to us.
        const qsizetype end = std::find_if(line.begin(), line.end(), [](char c) { return !IsHexDigit(c); }) -
                              line.begin();
        const char after = end < line.size() ? line[end] : ';';
        if (end == 0 || end > 15 || (after != ';' && after != ' ' && after != '\t')) {
            End(Stage::Failed, QNetworkReply::ProtocolFailure);
            return false;
        }
        remaining_ = line.left(end).toLongLong(nullptr, 16);
        chunk_ = remaining_ == 0 ? Chunk::Trailer : Chunk::Data;
        return true;
    }
    case Chunk::Data: {
        const std::int64_t got = socket_->read(data + produced, std::min(max - produced, remaining_));
        if (got <= 0) return false;
        produced += got;
        remaining_ -= got;
        if (remaining_ == 0) chunk_ = Chunk::DataEnd;
        return true;
    }
    case Chunk::DataEnd:
        if (!ReadLine(line)) return false;
        if (!line.isEmpty()) {
            End(Stage::Failed, QNetworkReply::ProtocolFailure);
            return false;
        }
        chunk_ = Chunk::Size;
        return true;
    case Chunk::Trailer:
        if (!ReadLine(line) || !Count(line)) return false;
        if (line.isEmpty()) End(Stage::Done);
        return true;
    }
    return false;
}

void HttpGet::OfferBody()
{
    if (socket_->bytesAvailable() > 0) emit ReadyRead();
}

void HttpGet::End(Stage stage, QNetworkReply::NetworkError error)
{
    if (IsFinished() || stage_ == Stage::Aborted) return;
    stage_ = stage;
    error_ = error;
    // Nothing more is taken from the server, whatever it still sends.
    socket_->disconnect(this);
    socket_->abort();
}

void HttpGet::Finish()
{
    if (finishReported_ || stage_ == Stage::Aborted || !IsFinished()) return;
    finishReported_ = true;
    emit Finished();
}
