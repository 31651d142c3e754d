#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QLocalServer;
class QLocalSocket;
class QTimer;

// One program per user: the first start listens on a local socket that only
// this user can reach, and a later start hands its documents to it and ends.
// What arrives on the socket is outside input: a message is one bounded frame
// of absolute UTF-8 paths, and a peer that sends anything else, too much or
// too slowly is dropped.
//
// A later start waits only so long for the program. So that a program that
// answers after the start gave up opens nothing, and a start never ends
// silently while the program did not take its files, a hand-over takes three
// steps: the program answers a sound frame with Ack, the start confirms it
// with Confirm if it still waits, and the program answers Taken once it holds
// the files, before it opens them. Only files confirmed by a start that is
// still there are opened.
class DocumentHandover : public QObject {
    Q_OBJECT
public:
    // How a start goes on.
    enum class Start {
        Listening,   // the first program: it takes documents from later starts
        HandedOver,  // a program runs and took the documents: this start ends
        NoAnswer,    // a program runs but did not take them
        Stopped,     // a program confirmed them and stopped answering: they may not open
        Alone,       // no socket could be had: this start runs on its own
    };

    // A frame: magic, version, payload length (32 bits, big-endian), then
    // each path in UTF-8 followed by a zero byte. The answer to a sound frame
    // is the one byte Ack, the start that still waits for it sends the one
    // byte Confirm back, and the program answers that with the one byte
    // Taken. A frame of another version is dropped unanswered on either
    // side, so a start and a program of different versions never hand over:
    // the start hears nothing and says so.
    static constexpr char Magic[4] = {'K', 'L', 'V', 'N'};
    static constexpr char Version = 3;
    static constexpr int HeaderSize = 9;
    static constexpr char Ack = 0x06;
    static constexpr char Confirm = 0x04;
    static constexpr char Taken = 0x03;
    static constexpr int MaxFiles = 256;
    static constexpr int MaxPathBytes = 4096;
    static constexpr int MaxPayload = MaxFiles * (MaxPathBytes + 1);
    // Connections served at once; more are closed unheard.
    static constexpr int MaxConnections = 8;

    // name: the socket's path; empty for a start that runs alone.
    explicit DocumentHandover(QString name, QObject* parent = nullptr);
    ~DocumentHandover() override;

    // The socket of this user's program, in the user's private runtime
    // folder; empty when there is no such folder.
    static QString DefaultName();
    // The socket's path in folder.
    static QString NameIn(const QString& folder);

    // The arguments of a start as the user named them, made absolute against
    // the folder the start was made in; no link is followed (the running
    // program compares paths as the files they lead to).
    static QStringList AbsolutePaths(const QStringList& arguments);

    // Hands files to the program that listens on the name, or listens there
    // when none answers (a socket left by a program that ended without
    // removing it is replaced). Blocks for at most a few seconds.
    Start Begin(const QStringList& files);

    // Where documents of later starts go, in the order they came; those that
    // came before a receiver was set follow at once. Called from the event
    // loop, never from within the reading of the socket.
    void SetReceiver(std::function<void(const QStringList&)> receiver);

    // Time a peer has to send its whole frame.
    void SetReadTimeout(int milliseconds) { readTimeout_ = milliseconds; }
    // Time a start waits for the running program to take its documents.
    void SetAnswerTimeout(int milliseconds) { answerTimeout_ = milliseconds; }

    bool IsListening() const;
    // After a start that got no answer or whose program stopped: whether
    // some of its files were handed over before (they came in more than one
    // frame).
    bool HandedOverInPart() const { return framesHandedOver_ > 0; }

    // The frames of files, at most MaxFiles each; paths that cannot be sent
    // (not absolute, longer than MaxPathBytes) are left out.
    static std::vector<QByteArray> Encode(const QStringList& files);
    // The paths of a frame's payload; none when it is not one of ours.
    static std::optional<QStringList> DecodePayload(const QByteArray& payload);

private:
    struct Peer {
        QLocalSocket* socket = nullptr;
        QTimer* timer = nullptr;
        QByteArray frame;
        // Answered with Ack; waiting for the start's Confirm.
        bool answered = false;
        QStringList files;
    };

    Start Send(const QStringList& files, bool& serverFound);
    bool Listen();
    void Accept();
    std::vector<Peer>::iterator FindPeer(const QLocalSocket* socket);
    void Read(QLocalSocket* socket);
    void ReadConfirmation(QLocalSocket* socket);
    void Drop(QLocalSocket* socket);
    void Deliver(const QStringList& files);

    QString name_;
    QLocalServer* server_ = nullptr;
    std::vector<Peer> peers_;
    std::vector<QStringList> pending_;
    std::function<void(const QStringList&)> receiver_;
    int readTimeout_ = 5000;
    int answerTimeout_ = 5000;
    int framesHandedOver_ = 0;
};
