#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "update/HttpGet.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSaveFile;
class QStackedWidget;
class QTextEdit;

// The small window that asks the update server for a newer release, offers
// it with its notes and downloads its archive where the user chooses. At
// most one is open; it registers itself in Globals while it is. It stays
// hidden while it asks and shows itself with the answer.
class UpdateWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int FixedWidth = 600;
    static constexpr int FixedHeight = 240;
    // The version request gives up after this long.
    static constexpr int VersionTimeoutMs = 3000;
    // An update page is small; a longer answer is not one.
    static constexpr std::int64_t MaxPageBytes = 1 << 20;
    // The most of an answer held before it is read; the server waits for
    // the rest.
    static constexpr std::int64_t PageReadBufferBytes = 64 * 1024;
    static constexpr std::int64_t DownloadReadBufferBytes = 256 * 1024;
    // The download gives up after this long without data.
    static constexpr int StallTimeoutMs = 30000;
    // Redirects followed, for the page and for the archive, as browsers do.
    static constexpr int MaxRedirects = 20;

    enum Page { OfferPage = 0, DownloadPage = 1, MessagePage = 2 };

    // Starts the check at once; parent is the window it opens over, or none.
    explicit UpdateWindow(QWidget* parent = nullptr);
    ~UpdateWindow() override;

    // The chosen archive file's path; empty until one was chosen.
    QString SaveItem;
    std::string UpdateDescription;
    std::string UpdateName;
    std::string UpdateURL;
    std::string UpdateVersion;
    std::string UpdateAppVersion;

    QStackedWidget* PagePanel1() const { return PagePanel1_; }
    QLabel* Label_Info() const { return Label_Info_; }
    QTextEdit* TextArea_UpdateDescription() const { return TextArea_UpdateDescription_; }
    QPushButton* pb_cancel_update() const { return pb_cancel_update_; }
    QPushButton* pb_update_now() const { return pb_update_now_; }
    QLabel* tf_Title() const { return tf_Title_; }
    QProgressBar* pbar_Download() const { return pbar_Download_; }
    QLabel* tf_Progress() const { return tf_Progress_; }
    QPushButton* pb_cancel_download() const { return pb_cancel_download_; }
    QLabel* Label_Message() const { return Label_Message_; }
    QPushButton* pb_close() const { return pb_close_; }

    // True while the version request runs.
    bool IsChecking() const { return versionReply_ != nullptr; }
    // True while the archive arrives.
    bool IsDownloading() const { return downloadReply_ != nullptr; }
    // How long a download waits for data; tests wait less.
    void SetStallTimeout(int ms) { stallTimeoutMs_ = ms; }

    void pb_update_now_Action();
    void pb_cancel_update_Action();
    void pb_cancel_download_Action();
    void pb_close_Action();
    void http_ReceiveProgress(std::int64_t bytesReceived, std::int64_t totalBytes);
    void http_Error(std::int64_t code);
    void http_DownloadComplete();
    void http_Connected();
    void Event_Close();
    void Event_Open();

    void CheckVersion();
    void Update();
    static std::string ParseKey(const std::string& key, const std::string& page);
    void PB_CancelDownload_Pushed();
    void UpdateWindow_Close();
    void UpdateWindow_Open();
    void PB_Update_Pushed();
    void PB_Close_Pushed();
    void PB_Cancel_Pushed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Layout();
    void CreateControls();
    // Shows the outcome of the check for the page text; empty is no answer.
    void ShowVersionOutcome(const std::string& page);
    void RequestPage(const QUrl& url);
    // Any answer but 200, an error status or a login asked for included, is
    // no answer: the page is not read past its headers. Follows a redirect that keeps to the
    // web, no less safe than before.
    void VersionHeadersArrived();
    void VersionDataArrived();
    void VersionRequestFinished();
    // Ends the request; the check has no answer.
    void GiveUpVersionRequest();
    void RequestArchive(const QUrl& url);
    void DownloadDataArrived();
    void DownloadFinished();
    void DownloadStalled();
    // Follows a redirect only to a host the archive may come from.
    void DownloadRedirected(const QUrl& target);
    // Follows a redirect, or ends the download at the headers of any answer
    // but 200 (an error status, a login asked for, a part or no content) or
    // of an archive whose announced length is beyond the bound.
    void DownloadHeadersArrived();
    // Writes the archive bytes that have arrived; false when the download
    // has ended.
    bool StoreArrived(HttpGet& reply);
    // Ends the download, drops what arrived and says why on the message page.
    void Abandon(const std::string& message);
    // Ends a running transfer without its events; a partial download goes.
    void CloseConnection();
    void ShowMessage(const std::string& text);

    QStackedWidget* PagePanel1_ = nullptr;
    QLabel* Label_Info_ = nullptr;
    QTextEdit* TextArea_UpdateDescription_ = nullptr;
    QPushButton* pb_cancel_update_ = nullptr;
    QPushButton* pb_update_now_ = nullptr;
    QLabel* tf_Title_ = nullptr;
    QProgressBar* pbar_Download_ = nullptr;
    QLabel* tf_Progress_ = nullptr;
    QPushButton* pb_cancel_download_ = nullptr;
    QLabel* Label_Message_ = nullptr;
    QPushButton* pb_close_ = nullptr;

    QPointer<HttpGet> versionReply_;
    QTimer versionTimer_;
    // What has arrived of the update page.
    std::string page_;
    QPointer<HttpGet> downloadReply_;
    QTimer stallTimer_;
    int stallTimeoutMs_ = StallTimeoutMs;
    // The archive is written beside the chosen file and takes its name only
    // when complete.
    std::unique_ptr<QSaveFile> download_;
    static constexpr std::int64_t ChunkBytes = 64 * 1024;
    std::vector<char> chunk_;
    std::int64_t bytesReceived_ = 0;
    std::int64_t maxArchiveBytes_ = 0;
    // Redirects followed by the running request.
    int redirects_ = 0;
    bool closed_ = false;
    bool inCloseEvent_ = false;
};

namespace Globals {
// The open update window, none while it is closed.
extern UpdateWindow* theUpdateWindow;
}  // namespace Globals
