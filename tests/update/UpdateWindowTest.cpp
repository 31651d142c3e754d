/*
 * Drives UpdateWindow from its check of the update page through the download of an archive,
 * against servers on this machine: CannedHttpServer answers fixed bytes per path and records
 * request paths, StreamingHttpServer sends long or endless bodies and counts bytes sent, and
 * TlsHttpServer serves HTTPS. The fixture writes the canned server's address into the update
 * setting and swaps the save dialog and URL opening for recording handlers, so nobody is asked and
 * no file manager opens. A test offers a release with Offer, opens a window with OpenChecked,
 * clicks its buttons, waits on the window's state with WaitFor, then checks the page shown,
 * labels, the chosen file and its folder. Windows are closed and their deferred deletes run before
 * the next one opens.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/ExternalUrl.h"
#include "platform/qt/ModalDialogs.h"
#include "support/qt/SpinUntil.h"
#include "update/CannedHttpServer.h"
#include "update/StreamingHttpServer.h"
#include "update/TlsHttpServer.h"
#include "update/UpdateSettings.h"
#include "update/UpdateWindow.h"

namespace {

const QByteArray PagePath = "/autoupdate/mac/Kalvon/Kalvon.html";
const std::string Problem = "There was a problem connecting to the update server.";
// 1 << 20, that is 1048576 bytes.
constexpr std::int64_t MiB = 1 << 20;
// What a server gets rid of beyond what the program takes: the system's
// socket buffers on both ends hold up to a few tens of MiB.
constexpr std::int64_t SocketBuffers = 48 * MiB;

// Runs the event loop until done holds or the time is up.
template <class Done>
bool WaitFor(Done done, int milliseconds = 5000)
{
    // Returns whether done held in time; it fails nothing itself, so callers wrap it in ASSERT or
    // EXPECT, or ignore it to just let time pass.
    return SpinUntil(done, milliseconds);
}

void DeleteClosedWindows()
{
    // Windows delete themselves later once closed; sending the posted DeferredDelete events
    // carries that out now, so QPointers to them turn null and Globals::theUpdateWindow can name a
    // new window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::string Text(const QLabel* label)
{
    return label->text().toStdString();
}

}  // namespace

// An update server on this machine, named in an update setting of the
// test's own, a save dialog that answers with a file in a fresh folder and
// a recorded file manager.
class UpdateWindowTest : public ::testing::Test {
protected:
    // The settings path is set first so that SetServer writes into settingsDir_; the handlers
    // capture this and are removed in the destructor, before the fixture goes.
    UpdateWindowTest()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
        SetServer(server.Base());
        // Records each dialog's title, start folder and suggested name, and answers with
        // saveAnswer read at call time; tests change saveAnswer to aim elsewhere, or clear it,
        // which the window takes as a cancelled dialog and closes.
        ModalDialogs::SetSaveFileHandler([this](QWidget*, const QString& title, const QString& folder,
                                                const QString& suggestedName, const QString&) {
            saveDialogs.push_back({title, folder, suggestedName});
            return saveAnswer;
        });
        // Records the URL instead of opening it and reports success, so a finished download
        // appears here as its folder's URL.
        ExternalUrl::SetHandler([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        saveAnswer = Chosen();
    }

    ~UpdateWindowTest() override
    {
        // Closes a window a test left open and deletes it while the save and URL handlers, servers
        // and folders still exist.
        if (Globals::theUpdateWindow) Globals::theUpdateWindow->close();
        DeleteClosedWindows();
        ModalDialogs::SetSaveFileHandler(nullptr);
        ExternalUrl::SetHandler(nullptr);
    }

    static void SetServer(const QString& server) { SetSetting(UpdateSettings::ServerKey, server); }

    // An empty value removes the setting.
    static void SetSetting(const char* key, const QString& value)
    {
        // A QSettings made per call writes its change out when destroyed, so a window opened
        // afterwards reads the new value.
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kalvon"),
                           QStringLiteral("Kalvon"));
        // Removing, rather than storing an empty string, leaves the window to its default, such as
        // the 512 MB archive bound or the update server alone as archive host.
        if (value.isEmpty()) settings.remove(QLatin1String(key));
        else settings.setValue(QLatin1String(key), value);
    }

    // Serves an update page naming release "Kalvon 2", app version 2.0, the archive's address and
    // a two-line description; the offer page joins these as "Kalvon 2, Version: 2.0" followed by
    // the description.
    void Offer(const QByteArray& version, const QByteArray& archiveUrl = QByteArray())
    {
        // Without an address the archive is /files/Kalvon.zip on the canned server, which tests
        // answer separately; callers pass a full address to use another path, another server or a
        // file: URL.
        const QByteArray url = archiveUrl.isEmpty() ? server.Base().toUtf8() + "/files/Kalvon.zip" : archiveUrl;
        server.answers[PagePath] = {200,
                                    "<html><body><UpdateVersionInfo>" + version +
                                        "</UpdateVersionInfo><UpdateName>Kalvon 2</UpdateName>"
                                        "<UpdateAppVersion>2.0</UpdateAppVersion><UpdateURL>" +
                                        url +
                                        "</UpdateURL><UpdateDescription>Faster.\nNicer.</UpdateDescription>"
                                        "</body></html>",
                                    CannedHttpServer::Delivery::Whole};
    }

    // A window whose check has its answer.
    UpdateWindow* OpenChecked()
    {
        // Making the window registers it as Globals::theUpdateWindow and starts its check with no
        // further call; EXPECT rather than ASSERT, since gtest's ASSERT only works in functions
        // returning void.
        auto* window = new UpdateWindow();
        EXPECT_EQ(Globals::theUpdateWindow, window);
        // Returns the window even after 5 s without an answer, so the caller's checks report what
        // it shows.
        EXPECT_TRUE(WaitFor([window] { return !window->IsChecking(); }));
        return window;
    }

    QString Chosen() const { return QDir(folder_.path()).filePath(QStringLiteral("Kalvon.zip")); }

    // Hidden files are listed too, so a leftover partial download with a dot name breaks
    // comparisons with the single Kalvon.zip; folders are not listed.
    QStringList FolderEntries() const { return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden); }

    // Whether it could be placed: a fatal failure in here would end only
    // this function, so the test asserts on the answer.
    bool PlaceOldFile() const
    {
        QFile old(Chosen());
        // These known bytes must still be there after every download that fails or is refused.
        return old.open(QIODevice::WriteOnly) && old.write("the previous archive") > 0;
    }

    QByteArray ChosenContents() const
    {
        QFile file(Chosen());
        // A missing or unreadable file reads as "<missing>", which no expected content equals,
        // rather than as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    static QByteArray Archive(qsizetype size)
    {
        QByteArray bytes(size, '\0');
        // Bytes run 0, 7, 14 and onward modulo 251, varied rather than all zeros, so a dropped,
        // repeated or shifted range changes the contents compared later.
        for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 251);
        return bytes;
    }

    // An error answer to the request for an archive.
    struct ErrorAnswer {
        // Labels the case in failure messages.
        const char* what;
        std::string path;
        StreamingHttpServer::Answer answer;
        // The download page's expected title, error code included.
        std::string title;
    };

    // Whether the one request for the path carried no credentials.
    static bool SentNoCredentials(const StreamingHttpServer& streaming, const std::string& path)
    {
        const std::vector<std::string> requests = streaming.Requests(path);
        // Exactly one request is required, so a retried request fails the check too; the header
        // name is searched in lower case because HTTP header names ignore case.
        return requests.size() == 1 && QByteArray::fromStdString(requests[0]).toLower().indexOf("authorization") < 0;
    }

    // Downloads an offered archive, its address carrying a login, that the
    // server answers with an error: the download ends at the answer's
    // headers with the error as the title, sends no credentials and leaves
    // the chosen place as it was.
    void ExpectDownloadEndsAtHeaders(StreamingHttpServer& streaming, const ErrorAnswer& c)
    {
        // Every failure below carries the case's label.
        SCOPED_TRACE(c.what);
        streaming.Set(c.path, c.answer);
        QUrl archive(QString::fromStdString(streaming.Base() + c.path));
        // The address carries a user and password that must never reach the server.
        archive.setUserInfo(QStringLiteral("anna:secret"));
        Offer("18", archive.toEncoded());
        // A fatal failure here ends only this helper; callers wrap it in ASSERT_NO_FATAL_FAILURE
        // so the test ends as well.
        ASSERT_TRUE(PlaceOldFile());
        UpdateWindow* window = OpenChecked();
        window->pb_update_now()->click();
        ASSERT_TRUE(WaitFor([window] { return !window->IsDownloading(); }));
        EXPECT_EQ(Text(window->tf_Title()), c.title);
        // The program hung up at the headers.
        EXPECT_TRUE(WaitFor([&] { return streaming.Finished(c.path) == 1; }));
        // Paired with the finished request: the answer ended because the program closed the
        // connection, not because the body was all read.
        EXPECT_LT(streaming.BytesSent(c.path), SocketBuffers);
        EXPECT_TRUE(SentNoCredentials(streaming, c.path));
        EXPECT_EQ(ChosenContents(), "the previous archive");
        EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("Kalvon.zip")});
        // After an error the window stays on the download page; its cancel button closes it.
        window->pb_cancel_download()->click();
        DeleteClosedWindows();
    }

    struct SaveDialog {
        QString title, folder, suggestedName;
    };

    CannedHttpServer server;
    std::vector<SaveDialog> saveDialogs;
    QString saveAnswer;
    std::vector<QUrl> opened;

private:
    QTemporaryDir settingsDir_;
    QTemporaryDir folder_;
};

// 17.5 is above 17, which the message-page cases treat as the same release, so the offer page
// shows.
TEST_F(UpdateWindowTest, ANewerReleaseIsOfferedWithItsNotes)
{
    Offer("17.5");
    UpdateWindow* window = OpenChecked();

    // Only the page is asked for; the archive waits for the Download button.
    EXPECT_EQ(server.requests, std::vector<QByteArray>{PagePath});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->PagePanel1()->currentIndex(), UpdateWindow::OfferPage);
    // The expected text is written as UTF-8 bytes, \xC3\xBC being the u with umlaut.
    EXPECT_EQ(Text(window->Label_Info()), "Eine neuere Version dieser Anwendung ist Verf\xC3\xBCgbar.");
    EXPECT_EQ(window->TextArea_UpdateDescription()->toPlainText().toStdString(),
              "Kalvon 2, Version: 2.0\n\nFaster.\nNicer.");
    EXPECT_EQ(window->UpdateVersion, "17.5");
    EXPECT_EQ(window->UpdateURL, server.Base().toStdString() + "/files/Kalvon.zip");
    EXPECT_EQ(window->pb_update_now()->text().toStdString(), "Download");
    EXPECT_EQ(window->pb_cancel_update()->text().toStdString(), "Cancel");

    // Cancel clears the global at once, yet the window object lives until its deferred delete
    // runs.
    window->pb_cancel_update()->click();
    EXPECT_EQ(Globals::theUpdateWindow, nullptr);
    QPointer<UpdateWindow> gone(window);
    DeleteClosedWindows();
    EXPECT_TRUE(gone.isNull());
}

// Every answer that is no newer release ends on the message page: a version equal to, below or not
// a number of 17 means no update, while a blank version, unreadable or empty page, or any status
// but 200 is a connection problem.
TEST_F(UpdateWindowTest, AnythingButANewerReleaseEndsOnTheMessagePage)
{
    const std::string noUpdate = "No updates available.";
    const std::string problem = "There was a problem connecting to the update server.";
    using enum CannedHttpServer::Delivery;
    // Delivery modes passed in an Answer's length slot: chunked body, or no length at all.
    constexpr qint64 Chunked = CannedHttpServer::Chunked;
    constexpr qint64 NoLength = CannedHttpServer::NoLength;
    struct Case {
        const char* what;
        CannedHttpServer::Answer answer;
        std::string message;
    };
    const QByteArray newer = "<UpdateVersionInfo>18</UpdateVersionInfo>";
    const std::vector<Case> cases = {
        {"the same release", {200, "<UpdateVersionInfo>17</UpdateVersionInfo>"}, noUpdate},
        {"an older release", {200, "<p><UpdateVersionInfo>16.9</UpdateVersionInfo></p>"}, noUpdate},
        {"a word", {200, "<UpdateVersionInfo>soon</UpdateVersionInfo>"}, noUpdate},
        {"a blank value", {200, "<UpdateVersionInfo>  </UpdateVersionInfo>"}, problem},
        {"garbage", {200, "\x01\x02<html>not an update page"}, problem},
        {"an empty answer", {200, ""}, problem},
        {"a page in chunks", {200, "<UpdateVersionInfo>17</UpdateVersionInfo>", Whole, Chunked}, noUpdate},
        // Over plain HTTP nothing tells the end of the connection from a cut.
        {"a page up to the end of the connection", {200, newer, Whole, NoLength}, problem},
        {"an error status", {500, newer}, problem},
        {"a missing page", {404, newer}, problem},
        // Only a 200 answer is the page.
        {"a part of the page",
         {206, newer, Whole, CannedHttpServer::BodyLength, {}, "Content-Range: bytes 0-40/90\r\n"},
         problem},
        {"a reset", {205, newer}, problem},
    };
    // One canned answer and one window per case; each window is closed and deleted before the next
    // opens.
    for (const Case& c : cases) {
        server.answers[PagePath] = c.answer;
        UpdateWindow* window = OpenChecked();
        EXPECT_TRUE(window->isVisible()) << c.what;
        EXPECT_EQ(window->PagePanel1()->currentIndex(), UpdateWindow::MessagePage) << c.what;
        EXPECT_EQ(Text(window->Label_Message()), c.message) << c.what;
        EXPECT_EQ(window->pb_close()->text().toStdString(), "Close");
        window->pb_close()->click();
        EXPECT_EQ(Globals::theUpdateWindow, nullptr) << c.what;
        DeleteClosedWindows();
    }
}

TEST_F(UpdateWindowTest, AnUnreachableOrSilentServerIsAConnectionProblem)
{
    // Nothing listens on a port that was just given up.
    QString closedBase;
    {
        CannedHttpServer gone;
        closedBase = gone.Base();
    }
    // That port's server is gone, so the check fails to connect and ends quickly.
    SetServer(closedBase);
    UpdateWindow* window = OpenChecked();
    EXPECT_EQ(Text(window->Label_Message()), "There was a problem connecting to the update server.");
    window->close();

    SetServer(server.Base());
    // The server takes the request and never answers.
    server.answers[PagePath] = {200, "", CannedHttpServer::Delivery::Silent};
    auto* silent = new UpdateWindow();
    // Hidden while it waits, then given up after the time-out.
    EXPECT_FALSE(WaitFor([silent] { return silent->isVisible(); }, UpdateWindow::VersionTimeoutMs - 1000));
    // Together the two waits allow VersionTimeoutMs + 2000 ms; the window appears only once the
    // time-out ends its check. It stays open for the fixture's destructor to close.
    EXPECT_TRUE(WaitFor([silent] { return silent->isVisible(); }, 3000));
    EXPECT_EQ(Text(silent->Label_Message()), "There was a problem connecting to the update server.");
}

TEST_F(UpdateWindowTest, ACompleteDownloadReplacesTheChosenFileAndOpensItsFolder)
{
    // 300000 bytes, more than one read's worth, so the file is written piece by piece.
    const QByteArray archive = Archive(300000);
    Offer("18");
    server.answers["/files/Kalvon.zip"] = {200, archive};
    ASSERT_TRUE(PlaceOldFile());
    UpdateWindow* window = OpenChecked();
    QPointer<UpdateWindow> watched(window);

    // The save dialog is shown on the click itself, so its record is checked without waiting.
    window->pb_update_now()->click();
    ASSERT_EQ(saveDialogs.size(), 1u);
    EXPECT_EQ(saveDialogs[0].title.toStdString(), "Select the Save Location");
    EXPECT_EQ(saveDialogs[0].suggestedName.toStdString(), "Kalvon.zip");
    // The dialog starts on the desktop whatever folder the answer names.
    EXPECT_EQ(saveDialogs[0].folder, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    EXPECT_EQ(window->PagePanel1()->currentIndex(), UpdateWindow::DownloadPage);
    EXPECT_EQ(Text(window->tf_Title()), "Downloading Kalvon 2...");

    // A finished download closes the window by itself, which clears the global.
    ASSERT_TRUE(WaitFor([] { return Globals::theUpdateWindow == nullptr; }));
    EXPECT_EQ(ChosenContents(), archive);
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("Kalvon.zip")});
    // Exactly one URL is opened: the folder holding the chosen file, not the file.
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(QFileInfo(Chosen()).absolutePath())});
    DeleteClosedWindows();
    EXPECT_TRUE(watched.isNull());
}

// A download that ends badly, at any stage, leaves the old file untouched, adds no other file,
// opens no folder and keeps the window on the download page with an error title until the user
// cancels.
TEST_F(UpdateWindowTest, AFailedDownloadLeavesTheChosenPlaceAsItWas)
{
    struct Case {
        const char* what;
        QByteArray archiveUrl;
        std::string title;
        // Only a transfer that stalls is given up early; every other answer
        // ends the transfer itself, however long a busy machine takes for it.
        bool stalls = false;
    };
    using Delivery = CannedHttpServer::Delivery;
    constexpr qint64 NoLength = CannedHttpServer::NoLength;
    // Cut ends the connection partway through a body with an announced length; Stall sends only
    // the head; Half sends half the archive and then nothing.
    server.answers["/files/cut.zip"] = {200, Archive(200000), Delivery::Cut};
    server.answers["/files/silent.zip"] = {200, Archive(200000), Delivery::Stall};
    server.answers["/files/stalled.zip"] = {200, Archive(200000), Delivery::Half};
    // Answers the program cannot read whole: their bytes are not the archive.
    const auto framed = [](const QByteArray& body, const QByteArray& headers) {
        // NoLength with extra headers: the program gets no Content-Length and must go by the
        // Transfer-Encoding lines given, or by the end of the connection.
        return CannedHttpServer::Answer{200, body, Delivery::Whole, NoLength, {}, headers};
    };
    // A chunk-encoded archive, sent as the raw body below, so its framing is only correct if the
    // program honours the header.
    const QByteArray inChunks = CannedHttpServer::InChunks(Archive(200000));
    // chunked is the last coding named, but gzip under it is not undone, so the bytes are not the
    // archive.
    server.answers["/files/gzip.zip"] = framed(inChunks, "Transfer-Encoding: gzip, chunked\r\n");
    // Chunked twice, with the header repeated, so a single decoding still leaves chunk framing in
    // the bytes.
    server.answers["/files/twice.zip"] = framed(CannedHttpServer::InChunks(inChunks),
                                                "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n");
    // Neither length nor chunks over plain HTTP: the end of the body is only the end of the
    // connection, which a cut also looks like.
    server.answers["/files/open-ended.zip"] = framed(Archive(200000), {});
    // Only a 200 answer is the archive, not another success.
    server.answers["/files/part.zip"] = {
        206, Archive(100), Delivery::Whole, CannedHttpServer::BodyLength, {}, "Content-Range: bytes 0-99/10244\r\n"};
    // 204 and 205 are successes but carry no archive.
    server.answers["/files/no-content.zip"] = {204, {}};
    server.answers["/files/reset.zip"] = {205, {}};
    // The stalls flag marks the two cases that only a time-out can end.
    const std::vector<Case> cases = {
        {"a transfer cut short", server.Base().toUtf8() + "/files/cut.zip",
         "Error 2: There was a problem connecting to the update server."},
        {"nothing after the head", server.Base().toUtf8() + "/files/silent.zip",
         "Error 4: There was a problem connecting to the update server.", true},
        {"nothing after half the archive", server.Base().toUtf8() + "/files/stalled.zip",
         "Error 4: There was a problem connecting to the update server.", true},
        {"a missing archive", server.Base().toUtf8() + "/files/missing.zip",
         "Error 404: There was a problem connecting to the update server."},
        {"chunks in another coding", server.Base().toUtf8() + "/files/gzip.zip",
         "Error 399: There was a problem connecting to the update server."},
        {"chunks in chunks", server.Base().toUtf8() + "/files/twice.zip",
         "Error 399: There was a problem connecting to the update server."},
        {"no length and no chunks over plain HTTP", server.Base().toUtf8() + "/files/open-ended.zip",
         "Error 399: There was a problem connecting to the update server."},
        {"no web address", "file:///etc/hostname", "Error 301: There was a problem connecting to the update server."},
        {"a part of the archive", server.Base().toUtf8() + "/files/part.zip",
         "Error 206: There was a problem connecting to the update server."},
        {"no content", server.Base().toUtf8() + "/files/no-content.zip",
         "Error 204: There was a problem connecting to the update server."},
        {"a reset", server.Base().toUtf8() + "/files/reset.zip",
         "Error 205: There was a problem connecting to the update server."},
    };
    for (const Case& c : cases) {
        Offer("18", c.archiveUrl);
        ASSERT_TRUE(PlaceOldFile());
        QPointer<UpdateWindow> window = OpenChecked();
        // A stalled transfer is given up after this long.
        if (c.stalls) window->SetStallTimeout(1000);
        // Shortened to one second so each stalled case takes about that long instead of the
        // window's own limit.
        window->pb_update_now()->click();
        // A window taken by QPointer: an archive wrongly accepted closes and deletes the window,
        // and the wait ends either way.
        ASSERT_TRUE(WaitFor([window] { return !window || !window->IsDownloading(); })) << c.what;
        // Continues rather than asserts, so the remaining cases still run.
        if (window.isNull()) {
            ADD_FAILURE() << c.what << ": taken as the archive";
            continue;
        }
        // The error stays on the download page until the user leaves.
        EXPECT_EQ(Text(window->tf_Title()), c.title) << c.what;
        // Unlike a refused or oversized archive, a failed transfer keeps the download page.
        EXPECT_EQ(window->PagePanel1()->currentIndex(), UpdateWindow::DownloadPage) << c.what;
        EXPECT_EQ(Globals::theUpdateWindow, window) << c.what;
        EXPECT_EQ(ChosenContents(), "the previous archive") << c.what;
        EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("Kalvon.zip")}) << c.what;
        window->pb_cancel_download()->click();
        EXPECT_EQ(Globals::theUpdateWindow, nullptr) << c.what;
        DeleteClosedWindows();
    }
    // No failed case opened a folder.
    EXPECT_TRUE(opened.empty());
}

TEST_F(UpdateWindowTest, AnArchiveBeyondTheBoundIsStoppedAndLeavesNothingBehind)
{
    struct Case {
        const char* what;
        CannedHttpServer::Answer archive;
        // The bound in megabytes; empty for the default of 512.
        QString maxMB;
    };
    // The first announces 512 * 1048576 + 1 = 536870913 bytes, one over the default bound, but
    // sends only part, so the refusal must come from the header; the second has no length and
    // never ends under a 1 MB bound, so the program must count bytes as they arrive.
    const Case cases[] = {
        {"a length announced beyond the bound",
         {200, Archive(100000), CannedHttpServer::Delivery::Half, 512 * 1048576LL + 1},
         QString()},
        {"a body without end",
         {200, Archive(65536), CannedHttpServer::Delivery::Endless, CannedHttpServer::Chunked},
         QStringLiteral("1")},
    };
    for (const Case& c : cases) {
        // An empty maxMB removes the setting, giving the default.
        SetSetting(UpdateSettings::MaxArchiveMBKey, c.maxMB);
        Offer("18");
        server.answers["/files/Kalvon.zip"] = c.archive;
        ASSERT_TRUE(PlaceOldFile());
        UpdateWindow* window = OpenChecked();
        window->pb_update_now()->click();
        ASSERT_TRUE(WaitFor([window] { return !window->IsDownloading(); })) << c.what;
        // An oversized archive ends on the message page rather than the download page.
        EXPECT_EQ(window->PagePanel1()->currentIndex(), UpdateWindow::MessagePage) << c.what;
        EXPECT_EQ(Text(window->Label_Message()),
                  "The update archive is larger than the allowed size, so it was not downloaded.")
            << c.what;
        EXPECT_EQ(ChosenContents(), "the previous archive") << c.what;
        EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("Kalvon.zip")}) << c.what;
        window->pb_close()->click();
        EXPECT_EQ(Globals::theUpdateWindow, nullptr) << c.what;
        DeleteClosedWindows();
    }
    EXPECT_TRUE(opened.empty());

    // The bound itself is allowed.
    SetSetting(UpdateSettings::MaxArchiveMBKey, QStringLiteral("1"));
    // Exactly 1048576 bytes under a 1 MB bound is accepted, so the bound is inclusive; the page
    // from the loop's last Offer still answers.
    const QByteArray archive = Archive(1048576);
    server.answers["/files/Kalvon.zip"] = {200, archive};
    OpenChecked()->pb_update_now()->click();
    ASSERT_TRUE(WaitFor([] { return Globals::theUpdateWindow == nullptr; }));
    EXPECT_EQ(ChosenContents(), archive);
}

TEST_F(UpdateWindowTest, AnArchiveOnAnotherHostIsRefused)
{
    const std::string refused = "The update archive is not on the update server, so it was not downloaded.";
    const QByteArray port = QByteArray::number(server.Port());
    const QByteArray elsewhere = "http://localhost:" + port + "/files/Kalvon.zip";
    server.answers["/files/Kalvon.zip"] = {200, Archive(300000)};

    // Named by the page: refused before a file is asked for.
    const QByteArray named[] = {
        elsewhere,
        "http://127.0.0.1.example.net:" + port + "/files/Kalvon.zip",
        "http://127.0.0.1@localhost:" + port + "/files/Kalvon.zip",
        "http://127.0.0.1:" + port + "@localhost:" + port + "/files/Kalvon.zip",
    };
    // Each refusal happens on the click, so no wait is needed and no save dialog appears.
    for (const QByteArray& url : named) {
        Offer("18", url);
        UpdateWindow* window = OpenChecked();
        window->pb_update_now()->click();
        EXPECT_EQ(window->PagePanel1()->currentIndex(), UpdateWindow::MessagePage) << url.toStdString();
        EXPECT_EQ(Text(window->Label_Message()), refused) << url.toStdString();
        EXPECT_FALSE(window->IsDownloading());
        window->pb_close()->click();
        DeleteClosedWindows();
    }
    EXPECT_TRUE(saveDialogs.empty());

    // Reached by a redirect: refused before the other host is asked.
    server.answers["/files/moved.zip"] = {302, "moved", CannedHttpServer::Delivery::Whole, CannedHttpServer::BodyLength,
                                          elsewhere};
    // The redirect points at the same server under the name localhost, so a followed redirect
    // would show up as a request for /files/Kalvon.zip.
    Offer("18", server.Base().toUtf8() + "/files/moved.zip");
    ASSERT_TRUE(PlaceOldFile());
    QPointer<UpdateWindow> window = OpenChecked();
    window->pb_update_now()->click();
    ASSERT_TRUE(WaitFor([window] { return !window || !window->IsDownloading(); }));
    // A null window means the archive was saved and the window closed itself.
    ASSERT_FALSE(window.isNull()) << "the download went on to the other host";
    EXPECT_EQ(window->PagePanel1()->currentIndex(), UpdateWindow::MessagePage);
    EXPECT_EQ(Text(window->Label_Message()), refused);
    EXPECT_EQ(ChosenContents(), "the previous archive");
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("Kalvon.zip")});
    window->pb_close()->click();
    DeleteClosedWindows();
    // Both names reach the canned server, so a request for this path would mean the redirect was
    // followed.
    for (const QByteArray& path : server.requests) EXPECT_NE(path, "/files/Kalvon.zip");
    EXPECT_TRUE(opened.empty());
}

// The archive hosts setting adds host names the archive may come from, directly or by redirect:
// names are split by commas or by any whitespace and match without regard to case, and with no
// setting only redirects within the update server are followed.
TEST_F(UpdateWindowTest, AnArchiveComesFromTheUpdateServerOrAHostTheSettingNames)
{
    const QByteArray archive = Archive(300000);
    const QByteArray port = QByteArray::number(server.Port());
    server.answers["/files/Kalvon.zip"] = {200, archive};
    // A relative redirect stays on the update server, so it passes with no hosts set.
    server.answers["/files/here.zip"] = {302, "moved", CannedHttpServer::Delivery::Whole, CannedHttpServer::BodyLength,
                                         "/files/Kalvon.zip"};
    // An absolute redirect to localhost, which only the last case's setting allows.
    server.answers["/files/there.zip"] = {301, "moved", CannedHttpServer::Delivery::Whole, CannedHttpServer::BodyLength,
                                          "http://localhost:" + port + "/files/Kalvon.zip"};
    struct Case {
        QString hosts;
        QByteArray archiveUrl;
    };
    const Case cases[] = {
        {QString(), server.Base().toUtf8() + "/files/here.zip"},
        {QStringLiteral("downloads.example.org, LocalHost"), "http://localhost:" + port + "/files/Kalvon.zip"},
        {QStringLiteral("downloads.example.org  localhost\tmirror.example.net"),
         "http://localhost:" + port + "/files/Kalvon.zip"},
        {QStringLiteral("LOCALHOST"), server.Base().toUtf8() + "/files/there.zip"},
    };
    for (const Case& c : cases) {
        SetSetting(UpdateSettings::ArchiveHostsKey, c.hosts);
        Offer("18", c.archiveUrl);
        // Removed first, so each case's contents prove that case wrote the file.
        QFile::remove(Chosen());
        OpenChecked()->pb_update_now()->click();
        ASSERT_TRUE(WaitFor([] { return Globals::theUpdateWindow == nullptr; })) << c.archiveUrl.toStdString();
        EXPECT_EQ(ChosenContents(), archive) << c.archiveUrl.toStdString();
        DeleteClosedWindows();
    }
    // Each of the four cases succeeds and opens one folder.
    EXPECT_EQ(opened.size(), std::size(cases));
}

// A chosen place that cannot be written, before or during the download, ends on the message page
// with a save error, and the window stays until closed.
TEST_F(UpdateWindowTest, AFileThatCannotBeWrittenIsReportedAsSuch)
{
    const QByteArray archive = Archive(300000);
    Offer("18");
    server.answers["/files/Kalvon.zip"] = {200, archive};
    const QDir folder = QFileInfo(Chosen()).absoluteDir();
    struct Case {
        const char* what;
        QString chosen;
        // Done right after the download has started; whether it could be done.
        std::function<bool()> meanwhile;
    };
    // Made anew before every case, since the third case removes it during the download.
    const QString vanishing = folder.filePath(QStringLiteral("vanishing"));
    const std::vector<Case> cases = {
        {"a folder that does not exist", folder.filePath(QStringLiteral("missing/Kalvon.zip")), [] { return true; }},
        {"a folder in place of the file", folder.filePath(QStringLiteral("taken")), [] { return true; }},
        {"a folder that goes while the archive arrives", vanishing + QStringLiteral("/Kalvon.zip"),
         [vanishing] { return QDir(vanishing).removeRecursively(); }},
    };
    // A folder at the chosen path, so the archive cannot become a file there.
    ASSERT_TRUE(folder.mkpath(QStringLiteral("taken")));
    for (const Case& c : cases) {
        ASSERT_TRUE(folder.mkpath(QStringLiteral("vanishing")));
        saveAnswer = c.chosen;
        UpdateWindow* window = OpenChecked();
        window->pb_update_now()->click();
        // Runs right after the click, while the archive is still arriving.
        ASSERT_TRUE(c.meanwhile()) << c.what;
        ASSERT_TRUE(WaitFor([window] { return !window->IsDownloading(); })) << c.what;
        EXPECT_EQ(window->PagePanel1()->currentIndex(), UpdateWindow::MessagePage) << c.what;
        EXPECT_EQ(Text(window->Label_Message()), "Error: Unable to save file.") << c.what;
        EXPECT_TRUE(window->isVisible()) << c.what;
        window->pb_close()->click();
        EXPECT_EQ(Globals::theUpdateWindow, nullptr) << c.what;
        DeleteClosedWindows();
    }
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("taken"))).isDir());
    // Lists files only: the folders remain, but no partial archive is left in the parent folder.
    EXPECT_EQ(FolderEntries(), QStringList{});
    EXPECT_TRUE(opened.empty());
}

TEST_F(UpdateWindowTest, CancellingADownloadShowsItsProgressAndLeavesNothingBehind)
{
    Offer("18");
    // 2621440 bytes is 2.5 MB; Half sends 1310720 of them and then holds the connection open.
    server.answers["/files/Kalvon.zip"] = {200, Archive(2621440), CannedHttpServer::Delivery::Half};
    ASSERT_TRUE(PlaceOldFile());
    UpdateWindow* window = OpenChecked();
    // Before any download the bar has a range of 100 and the label shows no amounts.
    EXPECT_EQ(window->pbar_Download()->maximum(), 100);
    EXPECT_EQ(Text(window->tf_Progress()), "Progress: ");
    window->pb_update_now()->click();

    // Waits for exactly half; Half sends no more, so the value stays put while the test checks it.
    ASSERT_TRUE(WaitFor([window] { return window->pbar_Download()->value() == 1310720; }))
        << Text(window->tf_Progress());
    // Once the length is known the bar's maximum becomes that length in bytes, and the label gives
    // both amounts in MB, 1.25 of 2.5.
    EXPECT_EQ(window->pbar_Download()->maximum(), 2621440);
    EXPECT_EQ(Text(window->tf_Progress()), "Progress: 1.25 MB  of 2.5 MB");
    EXPECT_TRUE(window->IsDownloading());

    window->pb_cancel_download()->click();
    EXPECT_EQ(Globals::theUpdateWindow, nullptr);
    DeleteClosedWindows();
    // Nothing of the closed window's transfer arrives later.
    WaitFor([] { return false; }, 200);
    // Runs after a 200 ms pause, so any data the cancelled transfer might still deliver would
    // already be written.
    EXPECT_EQ(ChosenContents(), "the previous archive");
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("Kalvon.zip")});
    EXPECT_TRUE(opened.empty());
}

TEST_F(UpdateWindowTest, WithoutAnAnnouncedLengthTheAmountAloneIsShown)
{
    Offer("18");
    server.answers["/files/Kalvon.zip"] = {200, Archive(2621440), CannedHttpServer::Delivery::Half,
                                           CannedHttpServer::Chunked};
    UpdateWindow* window = OpenChecked();
    window->pb_update_now()->click();

    // Chunked delivery announces no length, so the label shows only the 1.25 MB received so far.
    ASSERT_TRUE(WaitFor([window] { return Text(window->tf_Progress()) == "Progress: 1.25 MB"; }))
        << Text(window->tf_Progress());
    // The bar only shows that something arrives.
    EXPECT_EQ(window->pbar_Download()->maximum(), 0);
    // A QProgressBar with maximum 0 and minimum 0 shows an indicator that only moves.
    EXPECT_TRUE(window->IsDownloading());
    window->pb_cancel_download()->click();
    DeleteClosedWindows();

    // Such an archive ends with its last chunk.
    const QByteArray archive = Archive(300000);
    // Whole with chunks ends with the last chunk, so the download completes and the window closes
    // itself.
    server.answers["/files/Kalvon.zip"] = {200, archive, CannedHttpServer::Delivery::Whole, CannedHttpServer::Chunked};
    OpenChecked()->pb_update_now()->click();
    ASSERT_TRUE(WaitFor([] { return Globals::theUpdateWindow == nullptr; }));
    EXPECT_EQ(ChosenContents(), archive);
    EXPECT_EQ(opened.size(), 1u);
}

// Over HTTPS an archive without a length or chunks ends where the server
// ends the TLS session in order; a connection that just ends may have been
// cut, and leaves the chosen place as it was.
TEST_F(UpdateWindowTest, OverHttpsAnArchiveUpToTheEndIsTakenOnlyAfterTheSessionsOrderlyEnd)
{
    // Skipped where TLS, the openssl tool or a temporary folder is unavailable, since no server
    // then listens.
    TlsHttpServer tls;
    if (!tls.IsReady()) GTEST_SKIP() << "no TLS here";
    // Must be made before any window starts a request, so that the program's TLS default trusts
    // the server's certificate; it undoes that when the test ends.
    const TlsHttpServer::Trust trust(tls);
    const QByteArray archive = Archive(300000);
    // A raw answer without length or chunks, whose body ends only where the connection ends.
    tls.answer = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + archive;
    Offer("18", tls.Base().toUtf8() + "/files/Kalvon.zip");

    // Cut: the connection closes without TLS's closing message, which counts as a broken transfer.
    tls.ending = TlsHttpServer::Ending::Cut;
    ASSERT_TRUE(PlaceOldFile());
    QPointer<UpdateWindow> window = OpenChecked();
    window->pb_update_now()->click();
    ASSERT_TRUE(WaitFor([window] { return !window || !window->IsDownloading(); }));
    ASSERT_FALSE(window.isNull()) << "a cut archive was taken";
    EXPECT_EQ(Text(window->tf_Title()), "Error 2: " + Problem);
    EXPECT_EQ(ChosenContents(), "the previous archive");
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("Kalvon.zip")});
    window->pb_cancel_download()->click();
    DeleteClosedWindows();
    EXPECT_TRUE(opened.empty());

    tls.ending = TlsHttpServer::Ending::Orderly;
    OpenChecked()->pb_update_now()->click();
    ASSERT_TRUE(WaitFor([] { return Globals::theUpdateWindow == nullptr; }));
    EXPECT_EQ(ChosenContents(), archive);
    // Both downloads reached the TLS server; the page came from the canned server.
    EXPECT_EQ(tls.requests, 2);
}

TEST_F(UpdateWindowTest, CancellingTheSaveDialogClosesTheWindow)
{
    Offer("18");
    // An empty answer is a cancelled save dialog.
    saveAnswer.clear();
    UpdateWindow* window = OpenChecked();
    window->pb_update_now()->click();
    EXPECT_EQ(saveDialogs.size(), 1u);
    EXPECT_EQ(Globals::theUpdateWindow, nullptr);
    // Cancelling asks for nothing from the server and leaves no file.
    EXPECT_EQ(server.requests, std::vector<QByteArray>{PagePath});
    EXPECT_TRUE(FolderEntries().isEmpty());
}

TEST_F(UpdateWindowTest, TheCloseBoxEndsARunningCheck)
{
    server.answers[PagePath] = {200, "", CannedHttpServer::Delivery::Silent};
    auto* window = new UpdateWindow();
    // Waits until the server has the request, so the close falls while the check is under way.
    ASSERT_TRUE(WaitFor([this] { return !server.requests.empty(); }));
    window->close();
    EXPECT_EQ(Globals::theUpdateWindow, nullptr);
    DeleteClosedWindows();
    // 200 ms later the window has still not come back, so no late answer reopened it.
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(Globals::theUpdateWindow, nullptr);
}

// An error status ends the check as soon as its head arrives, without waiting for a body that
// never comes.
TEST_F(UpdateWindowTest, AnErrorStatusEndsTheCheckAtItsHeaders)
{
    // The head of an error page arrives; its body never does.
    server.answers[PagePath] = {503, "<UpdateVersionInfo>18</UpdateVersionInfo>", CannedHttpServer::Delivery::Stall};
    auto* window = new UpdateWindow();
    // Half the check's time-out, so it is the status and not the time-out that ends the check.
    ASSERT_TRUE(WaitFor([window] { return !window->IsChecking(); }, UpdateWindow::VersionTimeoutMs / 2));
    EXPECT_EQ(window->PagePanel1()->currentIndex(), UpdateWindow::MessagePage);
    EXPECT_EQ(Text(window->Label_Message()), Problem);
}

TEST_F(UpdateWindowTest, AnErrorStatusEndsTheDownloadAtItsHeaders)
{
    StreamingHttpServer streaming;
    streaming.SetThinkTime(100);
    // One body that never ends and one of 256 MB; either would run far past SocketBuffers if read
    // to its end.
    const ErrorAnswer cases[] = {
        {"an error body without end",
         "/files/endless.zip",
         {500, {}, StreamingHttpServer::Endless, false},
         "Error 500: " + Problem},
        {"a long error body", "/files/long.zip", {404, {}, 256 * MiB}, "Error 404: " + Problem},
    };
    // A fatal failure in one case ends the test.
    for (const ErrorAnswer& c : cases) ASSERT_NO_FATAL_FAILURE(ExpectDownloadEndsAtHeaders(streaming, c));
}

// An answer that asks for a login is an error status like any other: it ends
// the check or the download at its headers, whatever its body, and no
// credentials are sent, not even those that the archive's address carries.
TEST_F(UpdateWindowTest, ALoginAskedForEndsTheCheckAndTheDownloadAtItsHeaders)
{
    // Each case is a 401 or 407 with a 128 MB body, with or without a header naming the login's
    // kind.
    StreamingHttpServer streaming;
    streaming.SetThinkTime(100);
    const std::int64_t body = 128 * MiB;
    const ErrorAnswer cases[] = {
        {"a login",
         "/files/login.zip",
         {401, {}, body, true, "WWW-Authenticate: Basic realm=\"update\"\r\n"},
         "Error 401: " + Problem},
        {"a login for a proxy",
         "/files/proxy.zip",
         {407, {}, body, true, "Proxy-Authenticate: Basic realm=\"proxy\"\r\n"},
         "Error 407: " + Problem},
        {"a login of no known kind", "/files/unknown.zip", {401, {}, body}, "Error 401: " + Problem},
    };
    for (const ErrorAnswer& c : cases) ASSERT_NO_FATAL_FAILURE(ExpectDownloadEndsAtHeaders(streaming, c));

    // The update page itself, before the check's own time is up.
    const std::string page(PagePath.constData());
    // The first login answer, now for the update page itself.
    streaming.Set(page, cases[0].answer);
    // The page check now goes to the streaming server.
    SetServer(QString::fromStdString(streaming.Base()));
    auto* window = new UpdateWindow();
    // Half the check's time-out, so the login status must end it early.
    ASSERT_TRUE(WaitFor([window] { return !window->IsChecking(); }, UpdateWindow::VersionTimeoutMs / 2));
    EXPECT_EQ(Text(window->Label_Message()), Problem);
    EXPECT_TRUE(WaitFor([&] { return streaming.Finished(page) == 1; }));
    EXPECT_LT(streaming.BytesSent(page), SocketBuffers);
    EXPECT_TRUE(SentNoCredentials(streaming, page));
}

// While the program's own thread is busy, the network layer takes no more
// of an answer than its read buffer holds, and the server waits; the page
// and the archive are each given up at their bound.
TEST_F(UpdateWindowTest, AFastServerWaitsForABusyProgram)
{
    StreamingHttpServer streaming;
    streaming.SetThinkTime(100);
    const std::string page(PagePath.constData());
    const std::string archive = "/files/fast.zip";
    // Page and archive each send 256 MB as fast as the program takes them.
    streaming.Set(page, {200, {}, 256 * MiB, false, {}, true});
    streaming.Set(archive, {200, {}, 256 * MiB, false, {}, true});
    const auto busyWhileArriving = [&streaming](const std::string& path) {
        ASSERT_TRUE(WaitFor([&] { return streaming.BytesSent(path) > 0; })) << path;
        // Blocks the event loop for a second after the first bytes, so any bytes taken during that
        // time would come from the network layer alone.
        QThread::msleep(1000);
    };

    // The streaming server now answers the update check itself.
    SetServer(QString::fromStdString(streaming.Base()));
    auto* window = new UpdateWindow();
    busyWhileArriving(page);
    ASSERT_TRUE(WaitFor([window] { return !window->IsChecking(); }));
    EXPECT_EQ(Text(window->Label_Message()), Problem);
    // Sending stayed below SocketBuffers, so the network layer held back while the program was
    // busy.
    EXPECT_LT(streaming.BytesSent(page), SocketBuffers);
    window->close();
    DeleteClosedWindows();

    // The page comes from the canned server again, and the archive from the streaming one, under a
    // 1 MB bound.
    SetServer(server.Base());
    SetSetting(UpdateSettings::MaxArchiveMBKey, QStringLiteral("1"));
    Offer("18", QByteArray::fromStdString(streaming.Base() + archive));
    window = OpenChecked();
    window->pb_update_now()->click();
    busyWhileArriving(archive);
    ASSERT_TRUE(WaitFor([window] { return !window->IsDownloading(); }));
    EXPECT_EQ(Text(window->Label_Message()),
              "The update archive is larger than the allowed size, so it was not downloaded.");
    // At most the 1 MB bound plus what the system's buffers can hold was sent.
    EXPECT_LT(streaming.BytesSent(archive), MiB + SocketBuffers);
    // No old file was placed, so nothing may be in the folder.
    EXPECT_TRUE(FolderEntries().isEmpty());
}

TEST_F(UpdateWindowTest, ARedirectIsFollowedWithoutReadingItsBody)
{
    using Delivery = CannedHttpServer::Delivery;
    const QByteArray archive = Archive(300000);
    Offer("18");
    // The offered page is copied first, then its path redirects to that copy.
    server.answers["/moved.html"] = server.answers[PagePath];
    // Endless bodies on the redirects would keep a program that read them waiting forever.
    server.answers[PagePath] = {301, "moved ", Delivery::Endless, CannedHttpServer::BodyLength, "/moved.html"};
    server.answers["/files/Kalvon.zip"] = {302, "moved ", Delivery::Endless, CannedHttpServer::BodyLength,
                                           "/files/real.zip"};
    server.answers["/files/real.zip"] = {200, archive};
    UpdateWindow* window = OpenChecked();
    EXPECT_EQ(window->PagePanel1()->currentIndex(), UpdateWindow::OfferPage);
    window->pb_update_now()->click();
    ASSERT_TRUE(WaitFor([] { return Globals::theUpdateWindow == nullptr; }));
    EXPECT_EQ(ChosenContents(), archive);
    DeleteClosedWindows();

    // Redirects in a circle are given up.
    server.answers["/files/Kalvon.zip"] = {302, "", Delivery::Whole, CannedHttpServer::BodyLength, "/files/Kalvon.zip"};
    window = OpenChecked();
    window->pb_update_now()->click();
    ASSERT_TRUE(WaitFor([window] { return !window->IsDownloading(); }));
    // A redirect that points at itself ends as an error on the download page.
    EXPECT_EQ(Text(window->tf_Title()), "Error 10: " + Problem);
    window->close();
    DeleteClosedWindows();

    // The page redirecting to itself ends the check with a connection problem.
    server.answers[PagePath] = {302, "", Delivery::Whole, CannedHttpServer::BodyLength, PagePath};
    window = OpenChecked();
    EXPECT_EQ(Text(window->Label_Message()), Problem);
}
