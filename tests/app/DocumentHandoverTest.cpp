#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QColorDialog>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppFixture.h"
#include "app/DocumentHandover.h"
#include "app/LaterStart.h"
#include "app/MessageDialog.h"
#include "document/WorksheetDocument.h"
#include "inspector/ColorPicker.h"
#include "inspector/InspectorWindow.h"
#include "kinds/ItemDefaults.h"
#include "model/KindKeys.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "support/PermissionsHeld.h"
#include "support/qt/EndsWithTest.h"
#include "support/qt/SpinUntil.h"

namespace {

using Start = DocumentHandover::Start;

QByteArray Frame(const QByteArray& payload, const char* magic = "KLVN", char version = DocumentHandover::Version)
{
    QByteArray frame(magic, 4);
    frame += version;
    char length[4];
    qToBigEndian<quint32>(quint32(payload.size()), length);
    return frame + QByteArray(length, 4) + payload;
}

// What a peer that sends bytes hears back, and whether it was let go.
struct Answer {
    QByteArray reply;
    bool closed = false;
};

// afterAnswer: what the peer sends once it is answered.
Answer SendRaw(const QString& name, const QByteArray& bytes, int waitMilliseconds = 20000,
               const QByteArray& afterAnswer = {})
{
    Answer answer;
    QLocalSocket socket;
    QObject::connect(&socket, &QLocalSocket::readyRead, [&] {
        answer.reply += socket.readAll();
        if (answer.reply == QByteArray(1, DocumentHandover::Ack) && !afterAnswer.isEmpty()) socket.write(afterAnswer);
    });
    socket.connectToServer(name);
    if (!SpinUntil([&] { return socket.state() == QLocalSocket::ConnectedState; }, 5000)) return answer;
    socket.write(bytes);
    answer.closed = SpinUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }, waitMilliseconds);
    return answer;
}

// A later start of the program in this process: it blocks as a start does,
// so it runs on a thread of its own while the test serves the socket.
Start BeginOnAThread(const QString& name, const QStringList& files, int answerTimeout = 5000)
{
    std::atomic<int> outcome{-1};
    std::thread later([&] {
        DocumentHandover start(name);
        start.SetAnswerTimeout(answerTimeout);
        outcome = int(start.Begin(files));
    });
    SpinUntil([&] { return outcome != -1; }, 20000);
    later.join();
    return Start(outcome.load());
}

// A socket file on which nobody listens, as a program that was killed
// leaves it.
bool LeaveDeadSocket(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (file.size() >= qsizetype(sizeof address.sun_path)) return false;
    std::memcpy(address.sun_path, file.constData(), file.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    return bound && QFileInfo::exists(path);
}

// Reads count bytes within the time; false when the peer hung up or took
// too long.
bool ReadExactly(int fd, std::size_t count, int milliseconds, QByteArray* into = nullptr)
{
    const QDeadlineTimer deadline(milliseconds);
    char buffer[4096];
    while (count > 0) {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, int(std::max<qint64>(1, deadline.remainingTime()))) <= 0) return false;
        const ssize_t got = ::recv(fd, buffer, std::min(count, sizeof buffer), 0);
        if (got <= 0) return false;
        if (into) into->append(buffer, got);
        count -= std::size_t(got);
    }
    return true;
}

// A program that takes one connection on the socket, on a thread of its
// own, and plays its part of the hand-over only so far: as one of another
// version, or one that dies or stops half-way.
class StoppingProgram {
public:
    enum class Stop {
        AtTheHeader,              // hangs up on a header it does not know
        AfterTheAnswer,           // acknowledges, then hangs up
        AfterTheConfirmation,     // hears the confirmation, then hangs up
        SilentAfterConfirmation,  // hears the confirmation, then says nothing
    };

    StoppingProgram(const QString& name, Stop stop)
    {
        const QByteArray path = QFile::encodeName(name);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(),
                    std::min<std::size_t>(path.size(), sizeof address.sun_path - 1));
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        listening_ = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(listener_, 1) == 0;
        if (listening_) thread_ = std::thread([this, stop] { Serve(stop); });
    }

    ~StoppingProgram()
    {
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }

    bool Listening() const { return listening_; }

private:
    void Serve(Stop stop) const
    {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 10000) <= 0) return;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) return;
        QByteArray header;
        if (stop != Stop::AtTheHeader && ReadExactly(connection, DocumentHandover::HeaderSize, 5000, &header) &&
            ReadExactly(connection, qFromBigEndian<quint32>(header.constData() + 5), 5000) &&
            ::send(connection, &DocumentHandover::Ack, 1, MSG_NOSIGNAL) == 1 && stop != Stop::AfterTheAnswer &&
            ReadExactly(connection, 1, 5000) && stop == Stop::SilentAfterConfirmation)
            // Until the start gives up.
            ReadExactly(connection, 1, 10000);
        else if (stop == Stop::AtTheHeader) ReadExactly(connection, DocumentHandover::HeaderSize, 5000);
        ::close(connection);
    }

    int listener_ = -1;
    bool listening_ = false;
    std::thread thread_;
};

class DocumentHandoverTest : public ::testing::Test {
protected:
    void Listen(int readTimeout = 5000)
    {
        server_ = std::make_unique<DocumentHandover>(name_);
        server_->SetReadTimeout(readTimeout);
        ASSERT_EQ(server_->Begin({}), Start::Listening);
        server_->SetReceiver([this](const QStringList& files) { received_.push_back(files); });
    }

    // Lets queued deliveries arrive.
    void Settle()
    {
        SpinUntil([] { return false; }, 50);
    }

    QTemporaryDir folder_;
    const QString name_ = DocumentHandover::NameIn(folder_.path());
    std::unique_ptr<DocumentHandover> server_;
    std::vector<QStringList> received_;
};

}  // namespace

TEST_F(DocumentHandoverTest, ALaterStartHandsItsFilesToTheFirstAndIsAnswered)
{
    Listen();
    const QStringList files{QStringLiteral("/home/anna/Rechnen.klvn"), QStringLiteral("/tmp/算数 ドリル.klvn")};
    EXPECT_EQ(BeginOnAThread(name_, files), Start::HandedOver);
    SpinUntil([this] { return !received_.empty(); }, 5000);
    EXPECT_EQ(received_, std::vector<QStringList>{files});

    // A start without documents is handed over too: the program comes forward.
    EXPECT_EQ(BeginOnAThread(name_, {}), Start::HandedOver);
    SpinUntil([this] { return received_.size() == 2; }, 5000);
    ASSERT_EQ(received_.size(), 2u);
    EXPECT_TRUE(received_[1].isEmpty());
}

TEST_F(DocumentHandoverTest, ManyFilesTravelInSeveralFramesAndUnsendablePathsStayBehind)
{
    QStringList files{QStringLiteral("relative.klvn"), QLatin1Char('/') + QString(5000, QLatin1Char('a'))};
    QStringList sendable;
    for (int i = 0; i < DocumentHandover::MaxFiles + 3; ++i) sendable.push_back(QStringLiteral("/w/%1.klvn").arg(i));
    files += sendable;
    const std::vector<QByteArray> frames = DocumentHandover::Encode(files);
    ASSERT_EQ(frames.size(), 2u);
    QStringList decoded;
    for (const QByteArray& frame : frames) {
        ASSERT_LE(frame.size(), DocumentHandover::HeaderSize + DocumentHandover::MaxPayload);
        const auto part = DocumentHandover::DecodePayload(frame.mid(DocumentHandover::HeaderSize));
        ASSERT_TRUE(part.has_value());
        decoded += *part;
    }
    EXPECT_EQ(decoded, sendable);

    Listen();
    EXPECT_EQ(BeginOnAThread(name_, files), Start::HandedOver);
    SpinUntil([this] { return received_.size() == 2; }, 5000);
    ASSERT_EQ(received_.size(), 2u);
    EXPECT_EQ(received_[0] + received_[1], sendable);
}

TEST_F(DocumentHandoverTest, APeerThatSendsAnythingElseIsDroppedUnheard)
{
    Listen(60000);
    QByteArray tooMany;
    for (int i = 0; i <= DocumentHandover::MaxFiles; ++i) tooMany += QByteArray("/a\0", 3);
    const QByteArray longPath = QByteArray("/") + QByteArray(DocumentHandover::MaxPathBytes, 'x') + '\0';
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"another magic", Frame("", "HTTP")},
        {"another version", Frame("", "KLVN", char(DocumentHandover::Version - 1))},
        {"a length beyond the limit", Frame("").left(5) + QByteArray("\xFF\xFF\xFF\xFF", 4)},
        {"a length just beyond the limit",
         [] {
             QByteArray header = Frame("").left(5);
             char length[4];
             qToBigEndian<quint32>(quint32(DocumentHandover::MaxPayload + 1), length);
             return header + QByteArray(length, 4);
         }()},
        {"a relative path", Frame(QByteArray("doc.klvn\0", 9))},
        {"an empty path", Frame(QByteArray("/a\0\0", 4))},
        {"a path without its end", Frame("/a.klvn")},
        {"bytes that are no UTF-8", Frame(QByteArray("/a\xFF.klvn\0", 9))},
        {"an overlong UTF-8 slash", Frame(QByteArray("/a\xC0\xAF\0", 5))},
        {"an encoded surrogate", Frame(QByteArray("/\xED\xA0\x80\0", 5))},
        {"a path longer than any", Frame(longPath)},
        {"too many files", Frame(tooMany)},
        {"bytes after the frame", Frame(QByteArray("/a\0", 3)) + "GET / HTTP/1.1\r\n"},
        {"a confirmation before the answer", Frame(QByteArray("/a\0", 3)) + DocumentHandover::Confirm},
        {"plain text", QByteArray("/home/anna/a.klvn\n")},
    };
    for (const Case& c : cases) {
        const Answer answer = SendRaw(name_, c.bytes);
        EXPECT_TRUE(answer.closed) << c.what;
        EXPECT_TRUE(answer.reply.isEmpty()) << c.what;
    }
    // A sound frame is answered, but only its confirmation opens it.
    const QByteArray sound = Frame(QByteArray("/a.klvn\0", 8));
    const Case unconfirmed[] = {
        {"another byte", "x"},
        {"the confirmation and more", QByteArray(1, DocumentHandover::Confirm) + "x"},
    };
    for (const Case& c : unconfirmed) {
        const Answer answer = SendRaw(name_, sound, 20000, c.bytes);
        EXPECT_TRUE(answer.closed) << c.what;
        EXPECT_EQ(answer.reply, QByteArray(1, DocumentHandover::Ack)) << c.what;
    }
    Settle();
    EXPECT_TRUE(received_.empty());

    // The program still takes a sound frame afterwards, and says so.
    const Answer answer = SendRaw(name_, sound, 20000, QByteArray(1, DocumentHandover::Confirm));
    EXPECT_TRUE(answer.closed);
    EXPECT_EQ(answer.reply, QByteArray(1, DocumentHandover::Ack) + DocumentHandover::Taken);
    SpinUntil([this] { return !received_.empty(); }, 5000);
    EXPECT_EQ(received_, std::vector<QStringList>{{QStringLiteral("/a.klvn")}});
}

TEST_F(DocumentHandoverTest, APeerThatStallsOrFloodsIsLetGo)
{
    Listen(200);
    // Half a header, then nothing.
    Answer answer = SendRaw(name_, QByteArray("KLV"), 10000);
    EXPECT_TRUE(answer.closed);
    EXPECT_TRUE(answer.reply.isEmpty());
    // A frame that announces more than it sends.
    answer = SendRaw(name_, Frame(QByteArray(100, 'x')).left(50), 10000);
    EXPECT_TRUE(answer.closed);
    // Far more than a frame: the program reads no more than one.
    answer = SendRaw(name_, Frame(QByteArray(DocumentHandover::MaxPayload, '/')) + QByteArray(4 << 20, '/'), 10000);
    EXPECT_TRUE(answer.closed);
    EXPECT_TRUE(answer.reply.isEmpty());
    Settle();
    EXPECT_TRUE(received_.empty());
}

TEST_F(DocumentHandoverTest, ASocketNobodyAnswersOnIsTakenOverAndOneThatAnswersIsNot)
{
    ASSERT_TRUE(LeaveDeadSocket(name_));
    Listen();
    EXPECT_EQ(BeginOnAThread(name_, {QStringLiteral("/a.klvn")}), Start::HandedOver);
    server_.reset();
    EXPECT_FALSE(QFileInfo::exists(name_)) << "the program removes its socket when it ends";

    // A program that takes the connection but does not answer keeps its
    // socket; the later start gives up.
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(name_));
    EXPECT_EQ(BeginOnAThread(name_, {QStringLiteral("/a.klvn")}, 300), Start::NoAnswer);
    EXPECT_TRUE(silent.isListening());
    QLocalSocket probe;
    probe.connectToServer(name_);
    EXPECT_TRUE(probe.waitForConnected(1000));
}

// The running program is busy (here: its thread waits in the later start)
// and answers only after the start gave up. The start ends with a message,
// and the program, free again, opens nothing of it.
TEST_F(DocumentHandoverTest, AStartThatGetsNoAnswerSaysSoAndNothingOpensLater)
{
    Listen();
    std::vector<MessageDialog> shown;
    // Answered until the part below, which needs none.
    auto answers = std::make_unique<MessageDialog::Replacement::Guard>([&shown](QWidget*, const MessageDialog& dialog) {
        shown.push_back(dialog);
        return MessageDialog::Button::Action;
    });
    const char* const tryAgain =
        "Wait a moment and try again. If Kalvon still does not respond, quit it and start it again.";
    struct Case {
        QStringList files;
        const char* message;
    };
    const Case cases[] = {
        {{QStringLiteral("/home/anna/Rechnen.klvn")},
         "Kalvon is already running but does not respond, so the documents were not opened."},
        {{}, "Kalvon is already running but does not respond."},
    };
    for (const Case& c : cases) {
        shown.clear();
        DocumentHandover later(name_);
        later.SetAnswerTimeout(300);
        EXPECT_EQ(LaterStart::HandOver(later, c.files), 1) << c.message;
        ASSERT_EQ(shown.size(), 1u) << c.message;
        EXPECT_EQ(shown[0].Message, c.message);
        EXPECT_EQ(shown[0].Explanation, tryAgain);
        EXPECT_TRUE(shown[0].ActionButtonVisible);
        EXPECT_FALSE(SpinUntil([this] { return !received_.empty(); }, 1000)) << c.message;
    }
    answers.reset();

    // A start that waits is still served.
    EXPECT_EQ(BeginOnAThread(name_, {QStringLiteral("/a.klvn")}), Start::HandedOver);
    SpinUntil([this] { return !received_.empty(); }, 5000);
    EXPECT_EQ(received_, std::vector<QStringList>{{QStringLiteral("/a.klvn")}});
}

// A start always ends visibly: when the program hangs up or goes silent at
// any step before it said that it took the files, the start says so and
// ends with an error, whether nothing could have opened or the files may
// have.
TEST_F(DocumentHandoverTest, AStartWhoseProgramStopsBeforeTakingTheFilesSaysSo)
{
    using Stop = StoppingProgram::Stop;
    std::vector<MessageDialog> shown;
    MessageDialog::SetHandler([&shown](QWidget*, const MessageDialog& dialog) {
        shown.push_back(dialog);
        return MessageDialog::Button::Action;
    });
    const QStringList files{QStringLiteral("/home/anna/Rechnen.klvn")};
    const char* const notOpened = "Kalvon is already running but does not respond, so the documents were not opened.";
    const char* const mayNotHaveOpened =
        "Kalvon is already running but stopped responding, so the documents may not have opened.";
    struct Case {
        const char* what;
        Stop stop;
        QStringList files;
        const char* message;
    };
    const Case cases[] = {
        {"a program of another version", Stop::AtTheHeader, files, notOpened},
        // The start cannot tell whether its confirmation was heard.
        {"a program that dies after its answer", Stop::AfterTheAnswer, files, mayNotHaveOpened},
        {"a program that dies before it takes the files", Stop::AfterTheConfirmation, files, mayNotHaveOpened},
        {"a program that stops before it takes the files", Stop::SilentAfterConfirmation, files, mayNotHaveOpened},
        {"a program that dies before it comes forward",
         Stop::AfterTheConfirmation,
         {},
         "Kalvon is already running but does not respond."},
    };
    for (const Case& c : cases) {
        shown.clear();
        QFile::remove(name_);
        const StoppingProgram program(name_, c.stop);
        ASSERT_TRUE(program.Listening()) << c.what;
        DocumentHandover later(name_);
        // Long enough for the program's thread to answer on a busy machine.
        later.SetAnswerTimeout(2000);
        EXPECT_EQ(LaterStart::HandOver(later, c.files), 1) << c.what;
        ASSERT_EQ(shown.size(), 1u) << c.what;
        EXPECT_EQ(shown[0].Message, c.message) << c.what;
        EXPECT_FALSE(later.IsListening()) << c.what;
    }
    MessageDialog::SetHandler(nullptr);
}

TEST_F(DocumentHandoverTest, WithoutAPrivateFolderAStartRunsAlone)
{
    DocumentHandover start{QString()};
    EXPECT_EQ(start.Begin({QStringLiteral("/a.klvn")}), Start::Alone);
    EXPECT_FALSE(start.IsListening());
}

namespace {

// The program as it is started from the desktop, with a runtime folder and
// a home of the test's own.
class ProgramStarts {
public:
    ProgramStarts()
    {
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.path());
        const QString home = folder_.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        environment_.insert(QStringLiteral("HOME"), home);
        environment_.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    }

    QString Name() const { return DocumentHandover::NameIn(folder_.path()); }
    QString Folder() const { return folder_.path(); }

    void Begin(QProcess& process, const QStringList& arguments) const
    {
        process.setProcessEnvironment(environment_);
        process.setProgram(QStringLiteral(KALVON_BINARY));
        EndWithTheTest(process);
        process.setArguments(arguments);
        process.start();
    }

    // The exit code of a start, run while this process serves its events;
    // -1 when it did not end in time.
    int Run(const QStringList& arguments, const QString& workingDirectory = {}) const
    {
        QProcess process;
        process.setWorkingDirectory(workingDirectory);
        Begin(process, arguments);
        if (!SpinUntil([&] { return process.state() == QProcess::NotRunning; }, 60000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Whether a program answers on the socket within the time.
    bool Answers(int milliseconds = 60000) const
    {
        return SpinUntil(
            [this] {
                QLocalSocket probe;
                probe.connectToServer(Name());
                return probe.waitForConnected(100);
            },
            milliseconds);
    }

private:
    QTemporaryDir folder_;
    QProcessEnvironment environment_;
};

class LaterStartTest : public AppFixture {
protected:
    QTemporaryDir documents_;
};

}  // namespace

TEST_F(LaterStartTest, ADocumentOfALaterStartOpensOnceInTheRunningProgram)
{
    const QString path = documents_.filePath(QStringLiteral("Einmaleins.klvn"));
    {
        MainWindowModel model;
        model.SetDefaultPageValues();
        WorksheetDocument document;
        ASSERT_TRUE(document.SaveAs_WorksheetToFile(model, path.toStdString()).ok);
    }
    ProgramStarts starts;
    DocumentHandover running(starts.Name());
    ASSERT_EQ(running.Begin({}), Start::Listening);
    app().Start({});
    running.SetReceiver([this](const QStringList& files) { app().OpenHandedOver(files); });
    ASSERT_EQ(Windows().size(), 1u);

    // Started from another folder with a relative path, as a shell does.
    const QString relative = QDir(starts.Folder()).relativeFilePath(path);
    EXPECT_EQ(starts.Run({relative}, starts.Folder()), 0);
    SpinUntil([] { return Windows().size() == 2; }, 5000);
    ASSERT_EQ(Windows().size(), 2u);
    MainWindow* shown = Current();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->Document().HoldsFile(path.toStdString()));
    EXPECT_TRUE(shown->isVisible());

    // Again, by its full path, and once without documents: the window that
    // shows it stays as it is (the file is not read again), and no further
    // window opens while one is current.
    shown->Model().LB_WorksheetItems.AddRow("");
    EXPECT_EQ(starts.Run({path}), 0);
    EXPECT_EQ(starts.Run({}), 0);
    SpinUntil([] { return false; }, 200);
    EXPECT_EQ(Windows().size(), 2u);
    EXPECT_EQ(Current(), shown);
    EXPECT_EQ(shown->Model().LB_WorksheetItems.ListCount(), 1);

    // With no window current, a start without documents opens one, as the
    // desktop's new-document request does.
    Globals::theCurrentMainWindow = nullptr;
    EXPECT_EQ(starts.Run({}), 0);
    SpinUntil([] { return Windows().size() == 3; }, 5000);
    EXPECT_EQ(Windows().size(), 3u);
    EXPECT_TRUE(messages.empty());
}

namespace {

// A worksheet of one text item, saved at path.
void SaveTextWorksheet(const QString& path)
{
    MainWindowModel model;
    model.SetDefaultPageValues();
    ListBox& list = model.LB_WorksheetItems;
    list.AddRow("");
    SetRowRecord(list, 0, std::make_shared<LB_WorksheetItems_Row>());
    ItemKinds::AddSettings(list, 0, KindKeys::Text);
    WorksheetDocument document;
    ASSERT_TRUE(document.SaveAs_WorksheetToFile(model, path.toStdString()).ok);
}

// Which of the palette's colour buttons is pushed, and whether the dialog is
// a Qt window or a stand-in that is none (as a dialog of the desktop may
// be, which Qt does not see as a modal window).
struct ColourDialog {
    bool solution;
    bool qtWindow;
};

void PrintTo(const ColourDialog& dialog, std::ostream* out)
{
    *out << (dialog.solution ? "solution colour" : "text colour") << (dialog.qtWindow ? "" : ", a stand-in");
}

class ColourDialogHandoverTest : public LaterStartTest, public testing::WithParamInterface<ColourDialog> {};

}  // namespace

// While the palette's colour dialog is up, a later start hands over another
// document, as a double-click in the file manager does. The start is told
// at once that its document was taken; the document's window opens once the
// dialog has closed, and the colour goes to the worksheet and item it was
// picked for, not to the document that came meanwhile.
TEST_P(ColourDialogHandoverTest, ADocumentHandedOverDuringTheDialogOpensAfterItAndTakesNoColour)
{
    const bool solution = GetParam().solution;
    const bool qtWindow = GetParam().qtWindow;
    const QString picking = documents_.filePath(QStringLiteral("Picking.klvn"));
    const QString arriving = documents_.filePath(QStringLiteral("Arriving.klvn"));
    ASSERT_NO_FATAL_FAILURE(SaveTextWorksheet(picking));
    ASSERT_NO_FATAL_FAILURE(SaveTextWorksheet(arriving));
    ProgramStarts starts;
    DocumentHandover running(starts.Name());
    ASSERT_EQ(running.Begin({}), Start::Listening);
    app().Start({picking});
    int handovers = 0;
    running.SetReceiver([&](const QStringList& files) {
        ++handovers;
        app().OpenHandedOver(files);
    });
    ASSERT_EQ(Windows().size(), 1u);
    MainWindow& first = *Current();
    const RowRecordPtr item = RowRecordAt(first.Model().LB_WorksheetItems, 0);
    const LB_WorksheetItems_Row saved = *item;
    const Color savedSolution = first.Model().SolutionTextColor;
    Choose("MenuItem_View_ShowInspector");
    InspectorWindow& palette = *Globals::theInspectorWindow;
    QPushButton* button = solution ? palette.BB_SolutionTextColor() : palette.BB_TextColor();
    ASSERT_TRUE(button->isEnabled());

    const Color picked = Colors::Rgb(0xCC, 0x22, 0x00);
    ASSERT_NE(picked, solution ? savedSolution : saved.TextColor);
    int startExit = -2;
    std::size_t windowsWhileUp = 0;
    const ColorPicker::Replacement::Guard picker([&](QWidget* parent, Color start, const QString& prompt) {
        if (!qtWindow) {
            // The stand-in runs the events while the user picks, as a
            // dialog of the desktop does, and picks once the start has
            // ended and its document has reached the program.
            QProcess later;
            starts.Begin(later, {arriving});
            SpinUntil([&] { return later.state() == QProcess::NotRunning && handovers > 0; }, 60000);
            if (later.state() == QProcess::NotRunning && later.exitStatus() == QProcess::NormalExit)
                startExit = later.exitCode();
            windowsWhileUp = Windows().size();
            if (later.state() != QProcess::NotRunning) {
                later.kill();
                later.waitForFinished();
            }
            return std::optional<Color>(picked);
        }
        QColorDialog dialog(QColor(Colors::Red(start), Colors::Green(start), Colors::Blue(start)), parent);
        dialog.setWindowTitle(prompt);
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        QProcess later;
        QTimer answer;
        const QDeadlineTimer patience(60000);
        // The user picks once the start has ended and its document has
        // reached the program.
        QObject::connect(&answer, &QTimer::timeout, &dialog, [&] {
            const bool handedOver = later.state() == QProcess::NotRunning && handovers > 0;
            if (!handedOver && !patience.hasExpired()) return;
            answer.stop();
            if (later.state() == QProcess::NotRunning && later.exitStatus() == QProcess::NormalExit)
                startExit = later.exitCode();
            windowsWhileUp = Windows().size();
            dialog.setCurrentColor(QColor(Colors::Red(picked), Colors::Green(picked), Colors::Blue(picked)));
            dialog.accept();
        });
        QTimer::singleShot(0, &dialog, [&] {
            EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
            starts.Begin(later, {arriving});
            answer.start(5);
        });
        std::optional<Color> chosen;
        if (dialog.exec() == QDialog::Accepted) {
            const QColor colour = dialog.selectedColor();
            chosen = Colors::Rgb(colour.red(), colour.green(), colour.blue());
        }
        if (later.state() != QProcess::NotRunning) {
            later.kill();
            later.waitForFinished();
        }
        return chosen;
    });
    button->click();

    EXPECT_EQ(startExit, 0);
    EXPECT_EQ(windowsWhileUp, 1u);
    ASSERT_TRUE(SpinUntil([] { return Windows().size() == 2; }, 10000));
    MainWindow* second = Current();
    ASSERT_NE(second, &first);
    EXPECT_TRUE(second->Document().HoldsFile(arriving.toStdString()));
    EXPECT_TRUE(second->isVisible());

    EXPECT_EQ(solution ? first.Model().SolutionTextColor : item->TextColor, picked);
    EXPECT_EQ(RowRecordAt(first.Model().LB_WorksheetItems, 0), item);
    EXPECT_TRUE(first.Model().ContentsChanged);
    EXPECT_EQ(*RowRecordAt(second->Model().LB_WorksheetItems, 0), saved);
    EXPECT_EQ(second->Model().SolutionTextColor, savedSolution);
    EXPECT_FALSE(second->Model().ContentsChanged);
    EXPECT_TRUE(messages.empty());

    delete Globals::theInspectorWindow;
    // They close without asking.
    for (MainWindow* window : Windows()) window->Model().ContentsChanged = false;
}

INSTANTIATE_TEST_SUITE_P(Colours, ColourDialogHandoverTest,
                         testing::Values(ColourDialog{false, true}, ColourDialog{true, true},
                                         ColourDialog{false, false}),
                         [](const testing::TestParamInfo<ColourDialog>& info) {
                             return std::string(info.param.solution ? "SolutionColour" : "TextColour") +
                                    (info.param.qtWindow ? "" : "StandIn");
                         });

// A file named at a start, the first or a later one, by a relative or an
// absolute path, that cannot be opened is named as the user named it, made
// absolute: never by what a link leads to (a link to /dev/null is not
// "/dev/null"), and never left out for a name the start could not resolve
// (a link that leads back to itself, a folder that may not be searched).
TEST_F(LaterStartTest, AFileOfAStartIsNamedAsTheUserNamedItMadeAbsolute)
{
    const QDir folder(documents_.path());
    const auto native = [&](const char* name) { return QFile::encodeName(folder.filePath(QLatin1String(name))); };
    ASSERT_EQ(::symlink("loop.klvn", native("loop.klvn").constData()), 0);
    ASSERT_EQ(::symlink("nowhere.klvn", native("dangling.klvn").constData()), 0);
    ASSERT_EQ(::symlink("/dev/null", native("null.klvn").constData()), 0);
    ASSERT_TRUE(folder.mkdir(QStringLiteral("shut")));
    ASSERT_NO_FATAL_FAILURE(SaveTextWorksheet(folder.filePath(QStringLiteral("shut/Sheet.klvn"))));
    ASSERT_EQ(::chmod(native("shut").constData(), 0600), 0);
    {
        QFile notes(folder.filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* name;
        std::string cause;
        // As it is named, where that differs.
        const char* shown = nullptr;
    } cases[] = {
        {"loop.klvn", "It is a symbolic link that leads back to itself."},
        {"dangling.klvn", "It is a symbolic link that leads nowhere."},
        {"null.klvn", "It is a named pipe, a device or a socket, not a document."},
        {"shut/Sheet.klvn", "You do not have permission to open its folder."},
        // A file where a folder is named.
        {"notes.txt/Sheet.klvn", "The file does not exist."},
        // "." names nothing, as a doubled slash does.
        {"./missing.klvn", "The file does not exist.", "missing.klvn"},
        {"shut/././/Sheet.klvn", "You do not have permission to open its folder.", "shut/Sheet.klvn"},
    };
    const auto named = [&](const auto& c) {
        return "\n\n" + folder.filePath(QLatin1String(c.shown ? c.shown : c.name)).toStdString() + "\n" + c.cause;
    };

    // The first start, as the program's main hands its arguments over.
    QStringList arguments;
    std::string all = "These documents could not be opened:";
    for (const auto& c : cases) {
        arguments << QLatin1String(c.name) << folder.filePath(QLatin1String(c.name));
        all += named(c) + named(c);
    }
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    {
        // As a user, the superuser too.
        const PermissionsHeld permissions;
        ASSERT_TRUE(permissions.Held()) << "the superuser's permissions could not be set aside";
        app().Start(DocumentHandover::AbsolutePaths(arguments));
    }
    ASSERT_TRUE(QDir::setCurrent(working));
    DeleteClosedWindows();
    EXPECT_EQ(messages, std::vector<std::string>{all});
    ASSERT_EQ(Windows().size(), 1u);

    // Later starts, each made in the documents' folder.
    ProgramStarts starts;
    DocumentHandover running(starts.Name());
    ASSERT_EQ(running.Begin({}), Start::Listening);
    running.SetReceiver([this](const QStringList& files) { app().OpenHandedOver(files); });
    for (const auto& c : cases) {
        for (const QString& argument : {QString::fromLatin1(c.name), folder.filePath(QLatin1String(c.name))}) {
            SCOPED_TRACE(argument.toStdString());
            messages.clear();
            const PermissionsHeld permissions;
            EXPECT_EQ(starts.Run({argument}, folder.path()), 0);
            EXPECT_TRUE(SpinUntil([this] { return !messages.empty(); }, 5000));
            EXPECT_EQ(messages, std::vector<std::string>{"This document could not be opened:" + named(c)});
        }
    }
    EXPECT_EQ(Windows().size(), 1u);
    ASSERT_EQ(::chmod(native("shut").constData(), 0700), 0);
}

TEST(ProgramStartTest, ASecondStartHandsOverAndEndsAndADeadProgramIsReplaced)
{
    ProgramStarts starts;
    QProcess first;
    starts.Begin(first, {});
    ASSERT_TRUE(starts.Answers());

    EXPECT_EQ(starts.Run({QStringLiteral("/nowhere/Bruchrechnen.klvn")}), 0);
    EXPECT_EQ(starts.Run({}), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // Killed, the program leaves its socket behind; the next start takes
    // its place and a later one hands over to that.
    first.kill();
    first.waitForFinished();
    ASSERT_TRUE(QFileInfo::exists(starts.Name()));
    QProcess second;
    starts.Begin(second, {});
    ASSERT_TRUE(starts.Answers());
    EXPECT_EQ(starts.Run({}), 0);
    EXPECT_EQ(second.state(), QProcess::Running);
    second.kill();
    second.waitForFinished();
}

namespace {

// Whether no process of that id runs: none is there, or one that ended and
// waits to be reaped.
bool Ended(qint64 id)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(id));
    if (!status.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = status.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state >= 2 && state < line.size() && line[state] == 'Z';
}

}  // namespace

// A program a test starts ends with the test, even a test killed mid-run:
// this test runs again in a process of its own, which starts the program
// and names it, and is then killed.
TEST(ProgramStartTest, TheProgramEndsWithATestKilledWhileItRuns)
{
    const QByteArray named = qgetenv("KALVON_NAME_THE_PROGRAM_IN");
    if (!named.isEmpty()) {
        ProgramStarts starts;
        QProcess program;
        // Left behind, its output would meet a closed pipe, and end it.
        program.setStandardOutputFile(QProcess::nullDevice());
        program.setStandardErrorFile(QProcess::nullDevice());
        starts.Begin(program, {});
        // Up and idle, as a program left behind is.
        ASSERT_TRUE(starts.Answers());
        QFile file(QString::fromLocal8Bit(named));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(program.processId()));
        file.close();
        // Killed well before this ends.
        QThread::sleep(120);
        return;
    }
    QTemporaryDir folder;
    const QString namedIn = folder.filePath(QStringLiteral("program"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KALVON_NAME_THE_PROGRAM_IN"), namedIn);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess killed;
    killed.setProcessEnvironment(environment);
    killed.setProcessChannelMode(QProcess::MergedChannels);
    EndWithTheTest(killed);
    killed.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    ASSERT_TRUE(SpinUntil([&] { return QFileInfo(namedIn).size() > 0; }, 60000)) << killed.readAll().toStdString();
    QFile file(namedIn);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const qint64 program = file.readAll().toLongLong();
    ASSERT_GT(program, 0);
    ASSERT_FALSE(Ended(program));

    ::kill(static_cast<pid_t>(killed.processId()), SIGKILL);
    killed.waitForFinished();
    EXPECT_TRUE(SpinUntil([&] { return Ended(program); }, 10000)) << "the program outlived the test";
    if (!Ended(program)) ::kill(static_cast<pid_t>(program), SIGKILL);
}
