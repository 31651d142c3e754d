#include "app/DocumentHandover.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>
#include <algorithm>

namespace {

// A start waits this long for another start that is becoming the program.
constexpr int LockTimeout = 10000;
constexpr int ConnectTimeout = 3000;
// The program waits this long for a start to confirm what it answered, far
// longer than a start waits for the answer: a start that still waits
// confirms at once, one that gave up never does.
constexpr int ConfirmTimeout = 30000;
// Documents that came before the application could take them.
constexpr std::size_t MaxPendingMessages = 64;

int Remaining(const QDeadlineTimer& deadline)
{
    return int(std::max<qint64>(1, deadline.remainingTime()));
}

// Writes everything written to the socket so far, within the time.
bool Flush(QLocalSocket& socket, const QDeadlineTimer& deadline)
{
    while (socket.bytesToWrite() > 0)
        if (deadline.hasExpired() || !socket.waitForBytesWritten(Remaining(deadline))) return false;
    return true;
}

// Waits within the time for the one byte answer; false for any other byte
// or none.
bool Hear(QLocalSocket& socket, char answer, const QDeadlineTimer& deadline)
{
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(Remaining(deadline))) return false;
    char reply = 0;
    return socket.read(&reply, 1) == 1 && reply == answer;
}

quint32 PayloadLength(const QByteArray& frame)
{
    return qFromBigEndian<quint32>(frame.constData() + 5);
}

bool HeaderValid(const QByteArray& frame)
{
    return frame.size() >= DocumentHandover::HeaderSize &&
           std::equal(std::begin(DocumentHandover::Magic), std::end(DocumentHandover::Magic), frame.constData()) &&
           frame[4] == DocumentHandover::Version && PayloadLength(frame) <= quint32(DocumentHandover::MaxPayload);
}

QByteArray Frame(const QByteArray& payload)
{
    QByteArray frame(DocumentHandover::Magic, sizeof DocumentHandover::Magic);
    frame += DocumentHandover::Version;
    char length[4];
    qToBigEndian<quint32>(quint32(payload.size()), length);
    frame.append(length, sizeof length);
    return frame + payload;
}

}  // namespace

DocumentHandover::DocumentHandover(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

DocumentHandover::~DocumentHandover()
{
    // Closing removes the socket, so the next start listens at once.
    if (server_) server_->close();
}

QString DocumentHandover::DefaultName()
{
    // Qt hands out the runtime folder only when it is the user's own and
    // closed to others.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QString() : NameIn(folder);
}

QString DocumentHandover::NameIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("kalvon-documents"));
}

QStringList DocumentHandover::AbsolutePaths(const QStringList& arguments)
{
    // As the user named each, after the working folder: no link followed,
    // so that a link is named by its own name, also one that leads nowhere
    // or back to itself, and a file the program may not reach still has a
    // name. Only what names nothing is dropped ("." and doubled slashes);
    // ".." is left to the system, which takes it after a link as the
    // user's shell does.
    const QString current = QDir::currentPath();
    QStringList files;
    for (const QString& argument : arguments) {
        if (argument.isEmpty()) continue;
        const QString path = QDir::isAbsolutePath(argument) || current.isEmpty() ? argument : current + u'/' + argument;
        QStringList parts;
        for (const QString& part : path.split(u'/', Qt::SkipEmptyParts))
            if (part != QStringLiteral(".")) parts.push_back(part);
        files.push_back(QDir::isAbsolutePath(path) ? u'/' + parts.join(u'/') : path);
    }
    return files;
}

std::vector<QByteArray> DocumentHandover::Encode(const QStringList& files)
{
    std::vector<QByteArray> frames;
    QByteArray payload;
    int count = 0;
    for (const QString& file : files) {
        const QByteArray bytes = file.toUtf8();
        if (!QDir::isAbsolutePath(file) || bytes.isEmpty() || bytes.size() > MaxPathBytes || bytes.contains('\0'))
            continue;
        if (count == MaxFiles) {
            frames.push_back(Frame(payload));
            payload.clear();
            count = 0;
        }
        payload += bytes;
        payload += '\0';
        ++count;
    }
    // A start without documents sends an empty frame: the program comes forward.
    if (count > 0 || frames.empty()) frames.push_back(Frame(payload));
    return frames;
}

std::optional<QStringList> DocumentHandover::DecodePayload(const QByteArray& payload)
{
    QStringList files;
    if (payload.size() > MaxPayload) return std::nullopt;
    if (payload.isEmpty()) return files;
    if (!payload.endsWith('\0')) return std::nullopt;
    qsizetype start = 0;
    while (start < payload.size()) {
        const qsizetype end = payload.indexOf('\0', start);
        const QByteArrayView bytes(payload.constData() + start, end - start);
        if (bytes.isEmpty() || bytes.size() > MaxPathBytes || files.size() >= MaxFiles) return std::nullopt;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString path = decoder.decode(bytes);
        if (decoder.hasError() || !QDir::isAbsolutePath(path)) return std::nullopt;
        files.push_back(path);
        start = end + 1;
    }
    return files;
}

DocumentHandover::Start DocumentHandover::Begin(const QStringList& files)
{
    if (name_.isEmpty()) return Start::Alone;
    // Two starts at once: one becomes the program, the other hands over to it.
    QLockFile lock(name_ + QStringLiteral(".lock"));
    const bool locked = lock.tryLock(LockTimeout);
    bool serverFound = false;
    const Start sent = Send(files, serverFound);
    if (sent == Start::HandedOver || serverFound) return sent;
    // Without the lock another start may be taking the socket just now.
    if (!locked) return Start::Alone;
    return Listen() ? Start::Listening : Start::Alone;
}

DocumentHandover::Start DocumentHandover::Send(const QStringList& files, bool& serverFound)
{
    serverFound = false;
    framesHandedOver_ = 0;
    for (const QByteArray& frame : Encode(files)) {
        QLocalSocket socket;
        socket.connectToServer(name_);
        if (!socket.waitForConnected(ConnectTimeout)) {
            // A program that is there but does not take the connection is
            // not replaced.
            const auto error = socket.error();
            if (error != QLocalSocket::ServerNotFoundError && error != QLocalSocket::ConnectionRefusedError)
                serverFound = true;
            return serverFound ? Start::NoAnswer : Start::Alone;
        }
        serverFound = true;
        // An answer that comes later is not confirmed, so the program
        // drops the frame: this start tells the user, and nothing opens.
        const QDeadlineTimer patience(answerTimeout_);
        socket.write(frame);
        if (!Flush(socket, patience) || !Hear(socket, Ack, patience) || patience.hasExpired()) return Start::NoAnswer;
        // From here the program may hold the files; unless it says that it
        // took them, this start cannot tell whether they open.
        const QDeadlineTimer taking(answerTimeout_);
        socket.write(&Confirm, 1);
        if (!Flush(socket, taking) || !Hear(socket, Taken, taking)) return Start::Stopped;
        socket.disconnectFromServer();
        ++framesHandedOver_;
    }
    return Start::HandedOver;
}

bool DocumentHandover::Listen()
{
    // Nobody answered on the name: what is there was left by a program that
    // ended without closing it.
    QLocalServer::removeServer(name_);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->setMaxPendingConnections(MaxConnections);
    if (!server->listen(name_)) {
        delete server;
        return false;
    }
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &DocumentHandover::Accept);
    return true;
}

bool DocumentHandover::IsListening() const
{
    return server_ && server_->isListening();
}

void DocumentHandover::SetReceiver(std::function<void(const QStringList&)> receiver)
{
    receiver_ = std::move(receiver);
    std::vector<QStringList> pending;
    pending.swap(pending_);
    for (const QStringList& files : pending) Deliver(files);
}

void DocumentHandover::Accept()
{
    while (server_ && server_->hasPendingConnections()) {
        QLocalSocket* socket = server_->nextPendingConnection();
        if (!socket) break;
        if (peers_.size() >= std::size_t(MaxConnections)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Qt buffers no more than one frame.
        socket->setReadBufferSize(HeaderSize + MaxPayload);
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, socket] { Drop(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        // A start that hangs up before it heard Taken gave up and has told
        // its user so: nothing of it opens.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Drop(socket); });
        peers_.push_back({socket, timer, {}, false, {}});
        timer->start(readTimeout_);
        Read(socket);
    }
}

std::vector<DocumentHandover::Peer>::iterator DocumentHandover::FindPeer(const QLocalSocket* socket)
{
    return std::find_if(peers_.begin(), peers_.end(), [socket](const Peer& p) { return p.socket == socket; });
}

void DocumentHandover::Read(QLocalSocket* socket)
{
    const auto peer = FindPeer(socket);
    if (peer == peers_.end()) return;
    if (peer->answered) {
        ReadConfirmation(socket);
        return;
    }
    QByteArray& frame = peer->frame;
    for (;;) {
        const qsizetype want = frame.size() < HeaderSize ? HeaderSize : HeaderSize + qsizetype(PayloadLength(frame));
        if (frame.size() == want && want >= HeaderSize) break;
        const QByteArray more = socket->read(want - frame.size());
        if (more.isEmpty()) return;  // the rest comes later, or never: the timer ends it
        const bool headerDone = frame.size() < HeaderSize && frame.size() + more.size() == HeaderSize;
        frame += more;
        if (headerDone && !HeaderValid(frame)) {
            Drop(socket);
            return;
        }
    }
    // Nothing follows a frame before it is answered.
    const std::optional<QStringList> files = socket->bytesAvailable() > 0 ? std::nullopt
                                                                          : DecodePayload(frame.mid(HeaderSize));
    // A peer that has gone cannot confirm.
    if (!files || (!receiver_ && pending_.size() >= MaxPendingMessages) ||
        socket->state() != QLocalSocket::ConnectedState) {
        Drop(socket);
        return;
    }
    peer->answered = true;
    peer->files = *files;
    peer->frame = QByteArray();
    peer->timer->start(ConfirmTimeout);
    socket->write(&Ack, 1);
}

void DocumentHandover::ReadConfirmation(QLocalSocket* socket)
{
    const auto peer = FindPeer(socket);
    if (peer == peers_.end() || socket->bytesAvailable() == 0) return;
    char reply = 0;
    // The one byte Confirm and nothing else, from a start that still waits.
    if (socket->read(&reply, 1) != 1 || reply != Confirm || socket->bytesAvailable() > 0 ||
        socket->state() != QLocalSocket::ConnectedState) {
        Drop(socket);
        return;
    }
    const QStringList files = std::move(peer->files);
    peer->timer->stop();
    peers_.erase(peer);
    disconnect(socket, nullptr, this, nullptr);
    // Said before anything opens: opening may ask the user and take long.
    socket->write(&Taken, 1);
    socket->flush();
    socket->disconnectFromServer();
    socket->deleteLater();
    Deliver(files);
}

void DocumentHandover::Drop(QLocalSocket* socket)
{
    const auto peer = FindPeer(socket);
    if (peer == peers_.end()) return;
    peers_.erase(peer);
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}

void DocumentHandover::Deliver(const QStringList& files)
{
    if (!receiver_) {
        pending_.push_back(files);
        return;
    }
    // Opening a document may show a message and run the event loop; the
    // socket is done with by then.
    QMetaObject::invokeMethod(
        this,
        [this, files] {
            if (receiver_) receiver_(files);
        },
        Qt::QueuedConnection);
}
