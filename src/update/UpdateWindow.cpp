#include "update/UpdateWindow.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTextEdit>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <string>

#include "model/Debug.h"
#include "model/String_Constants.h"
#include "model/UpdatePage.h"
#include "platform/Text.h"
#include "platform/qt/ExternalUrl.h"
#include "platform/qt/ModalDialogs.h"
#include "platform/qt/SmallWindow.h"
#include "update/UpdateSettings.h"

namespace Globals {
UpdateWindow* theUpdateWindow = nullptr;
}  // namespace Globals

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QLabel* MakeLabel(QWidget* page, const char* name, QRect geometry, bool bold, int textSize = 0)
{
    auto* label = new QLabel(page);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    QFont font = label->font();
    font.setBold(bold);
    // Sizes in points at 72 per inch, as everywhere in the program.
    if (textSize > 0) font.setPixelSize(textSize);
    label->setFont(font);
    // Texts from the server are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* MakeButton(QWidget* page, const char* name, QRect geometry, const std::string& caption)
{
    auto* button = new QPushButton(Q(caption), page);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // Neither Return nor Escape presses a button of this window.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QGroupBox* MakeGroupBox(QWidget* page, const char* name, QRect geometry)
{
    auto* box = new QGroupBox(page);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    return box;
}

// Only a 200 answer is the page or the archive; any other, a part of it or
// no content included, is not.
constexpr int OkStatus = 200;

bool IsOkStatus(const HttpGet& reply)
{
    return reply.Status() == OkStatus;
}

// The address a redirect answer points to, resolved against the one asked;
// empty for any other answer.
QUrl RedirectTarget(const HttpGet& reply)
{
    switch (reply.Status()) {
    case 301:
    case 302:
    case 303:
    case 307:
    case 308: break;
    default: return {};
    }
    const QByteArray location = reply.Header("Location");
    if (location.isEmpty()) return {};
    const QUrl target = reply.Url().resolved(QUrl::fromEncoded(location));
    return target.isValid() ? target : QUrl();
}

// A redirect stays on the web and never goes from HTTPS down to plain HTTP.
bool IsSafeRedirect(const QUrl& from, const QUrl& to)
{
    const std::string fromScheme = Text::FoldedCase(from.scheme().toStdString());
    const std::string toScheme = Text::FoldedCase(to.scheme().toStdString());
    if (to.host().isEmpty()) return false;
    return toScheme == "https" || (toScheme == "http" && fromScheme == "http");
}

// Ends a request without its events.
void Drop(QPointer<HttpGet>& held)
{
    if (HttpGet* reply = held) {
        held = nullptr;
        reply->Abort();
        reply->deleteLater();
    }
}

// The code an HTTP failure is reported with: the status where the server
// sent one, else the client's own error.
std::int64_t FailureCode(const HttpGet& reply)
{
    const int status = reply.Status();
    if (reply.Error() != QNetworkReply::NoError) return status >= 400 ? status : reply.Error();
    if (status != OkStatus) return status > 0 ? status : QNetworkReply::ProtocolFailure;
    return 0;
}

}  // namespace

UpdateWindow::UpdateWindow(QWidget* parent) : QWidget(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    SmallWindow::Settle(*this, parent, {FixedWidth, FixedHeight});
    versionTimer_.setSingleShot(true);
    versionTimer_.setTimerType(Qt::PreciseTimer);
    connect(&versionTimer_, &QTimer::timeout, this, &UpdateWindow::GiveUpVersionRequest);
    stallTimer_.setSingleShot(true);
    connect(&stallTimer_, &QTimer::timeout, this, &UpdateWindow::DownloadStalled);
    Event_Open();
}

UpdateWindow::~UpdateWindow()
{
    if (!closed_) {
        closed_ = true;
        CloseConnection();
        if (Globals::theUpdateWindow == this) Globals::theUpdateWindow = nullptr;
    }
}

void UpdateWindow::Layout()
{
    setObjectName(QStringLiteral("UpdateWindow"));
    setWindowTitle(QString());
    // A window of its own: close button only, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(FixedWidth, FixedHeight);
}

void UpdateWindow::CreateControls()
{
    using namespace String_Constants;
    PagePanel1_ = new QStackedWidget(this);
    PagePanel1_->setObjectName(QStringLiteral("PagePanel1"));
    PagePanel1_->setGeometry(0, 0, FixedWidth, FixedHeight);
    QWidget* pages[3];
    for (QWidget*& page : pages) {
        page = new QWidget(PagePanel1_);
        PagePanel1_->addWidget(page);
    }

    QWidget* offer = pages[OfferPage];
    Label_Info_ = MakeLabel(offer, "Label_Info", QRect(20, 20, 560, 20), true);
    TextArea_UpdateDescription_ = new QTextEdit(offer);
    TextArea_UpdateDescription_->setObjectName(QStringLiteral("TextArea_UpdateDescription"));
    TextArea_UpdateDescription_->setGeometry(0, 52, 600, 136);
    TextArea_UpdateDescription_->setReadOnly(true);
    TextArea_UpdateDescription_->setAcceptRichText(false);
    TextArea_UpdateDescription_->setLineWrapMode(QTextEdit::WidgetWidth);
    TextArea_UpdateDescription_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextArea_UpdateDescription_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pb_cancel_update_ = MakeButton(offer, "pb_cancel_update", QRect(328, 200, 120, 20), LclString_Cancel());
    pb_update_now_ = MakeButton(offer, "pb_update_now", QRect(460, 200, 120, 20), LclString_Download());

    QWidget* download = pages[DownloadPage];
    tf_Title_ = MakeLabel(download, "tf_Title", QRect(20, 14, 560, 20), true);
    MakeGroupBox(download, "GroupBox2", QRect(20, 46, 560, 142));
    pbar_Download_ = new QProgressBar(download);
    pbar_Download_->setObjectName(QStringLiteral("pbar_Download"));
    pbar_Download_->setGeometry(40, 66, 520, 20);
    pbar_Download_->setRange(0, 100);
    pbar_Download_->setValue(0);
    pbar_Download_->setTextVisible(false);
    tf_Progress_ = MakeLabel(download, "tf_Progress", QRect(40, 107, 520, 20), false, 10);
    tf_Progress_->setText(Q(LclString_ProgressColon()));
    pb_cancel_download_ = MakeButton(download, "pb_cancel_download", QRect(460, 200, 120, 20), LclString_Cancel());

    QWidget* message = pages[MessagePage];
    MakeGroupBox(message, "GroupBox3", QRect(20, 20, 560, 168));
    Label_Message_ = MakeLabel(message, "Label_Message", QRect(40, 40, 520, 128), false);
    Label_Message_->setWordWrap(false);
    pb_close_ = MakeButton(message, "pb_close", QRect(460, 200, 120, 20), LclString_Close());

    PagePanel1_->setCurrentIndex(OfferPage);

    connect(pb_update_now_, &QPushButton::clicked, this, &UpdateWindow::pb_update_now_Action);
    connect(pb_cancel_update_, &QPushButton::clicked, this, &UpdateWindow::pb_cancel_update_Action);
    connect(pb_cancel_download_, &QPushButton::clicked, this, &UpdateWindow::pb_cancel_download_Action);
    connect(pb_close_, &QPushButton::clicked, this, &UpdateWindow::pb_close_Action);
}

// Event handlers hand over at once.

void UpdateWindow::pb_update_now_Action()
{
    PB_Update_Pushed();
}

void UpdateWindow::pb_cancel_update_Action()
{
    PB_Cancel_Pushed();
}

void UpdateWindow::pb_cancel_download_Action()
{
    PB_CancelDownload_Pushed();
}

void UpdateWindow::pb_close_Action()
{
    PB_Close_Pushed();
}

void UpdateWindow::http_ReceiveProgress(std::int64_t bytesReceived, std::int64_t totalBytes)
{
    UpdateWindow* window = Globals::theUpdateWindow;
    if (!window) return;
    if (totalBytes < 0) {
        // No length announced: the bar just shows that something arrives.
        window->pbar_Download_->setRange(0, 0);
    } else {
        // The bar counts in ints; very large archives count in kilobytes.
        std::int64_t received = bytesReceived;
        std::int64_t total = totalBytes;
        while (total > INT_MAX) {
            total >>= 10;
            received >>= 10;
        }
        window->pbar_Download_->setMaximum(static_cast<int>(total));
        window->pbar_Download_->setValue(static_cast<int>(std::min(received, total)));
    }
    window->tf_Progress_->setText(Q(UpdatePage::ProgressText(bytesReceived, totalBytes)));
}

void UpdateWindow::http_Error(std::int64_t code)
{
    UpdateWindow* window = Globals::theUpdateWindow;
    if (!window) return;
    window->tf_Title_->setText(Q(UpdatePage::ErrorTitle(code)));
    Debug::Log("Error :" + std::to_string(code));
}

void UpdateWindow::http_DownloadComplete()
{
    UpdateWindow* window = Globals::theUpdateWindow;
    if (!window) return;
    const QString folder = QFileInfo(window->SaveItem).absolutePath();
    window->close();
    ExternalUrl::Open(QUrl::fromLocalFile(folder));
}

void UpdateWindow::http_Connected()
{
    Debug::Log("Connection success.");
}

void UpdateWindow::Event_Close()
{
    UpdateWindow_Close();
}

void UpdateWindow::Event_Open()
{
    UpdateWindow_Open();
}

void UpdateWindow::closeEvent(QCloseEvent* event)
{
    inCloseEvent_ = true;
    Event_Close();
    inCloseEvent_ = false;
    event->accept();
}

// The version check. It runs while the window is hidden and does not hold
// up the rest of the program; the window shows itself with the outcome.
void UpdateWindow::CheckVersion()
{
    const QUrl url(Q(UpdatePage::PageUrl(UpdateSettings::Server().toStdString())));
    if (!url.isValid() || url.isEmpty()) {
        ShowVersionOutcome({});
        return;
    }
    redirects_ = 0;
    RequestPage(url);
    versionTimer_.start(VersionTimeoutMs);
}

void UpdateWindow::RequestPage(const QUrl& url)
{
    page_.clear();
    // Whatever the server sends, no more than the buffer waits in memory
    // unread. Redirects are followed here, at their headers, so that no
    // redirect's body is read.
    versionReply_ = new HttpGet(url, PageReadBufferBytes, this);
    connect(versionReply_, &HttpGet::HeadersArrived, this, &UpdateWindow::VersionHeadersArrived);
    connect(versionReply_, &HttpGet::ReadyRead, this, &UpdateWindow::VersionDataArrived);
    connect(versionReply_, &HttpGet::Finished, this, &UpdateWindow::VersionRequestFinished);
}

void UpdateWindow::VersionHeadersArrived()
{
    if (!versionReply_ || IsOkStatus(*versionReply_)) return;
    const QUrl target = RedirectTarget(*versionReply_);
    if (target.isEmpty() || !IsSafeRedirect(versionReply_->Url(), target) || ++redirects_ > MaxRedirects) {
        // An error page is no answer; it is not read.
        GiveUpVersionRequest();
        return;
    }
    Drop(versionReply_);
    RequestPage(target);
}

void UpdateWindow::VersionDataArrived()
{
    if (!versionReply_) return;
    const QByteArray data = versionReply_->Read(MaxPageBytes + 1 - static_cast<std::int64_t>(page_.size()));
    page_.append(data.constData(), static_cast<std::size_t>(data.size()));
    if (static_cast<std::int64_t>(page_.size()) > MaxPageBytes) GiveUpVersionRequest();
}

void UpdateWindow::VersionRequestFinished()
{
    if (!versionReply_) return;
    VersionDataArrived();
    versionTimer_.stop();
    HttpGet* reply = versionReply_;
    // A page beyond the bound has ended the request already.
    if (!reply) return;
    versionReply_ = nullptr;
    reply->deleteLater();
    std::string page = std::move(page_);
    page_.clear();
    // An error page is no answer.
    if (FailureCode(*reply) != 0) page.clear();
    ShowVersionOutcome(page);
}

void UpdateWindow::GiveUpVersionRequest()
{
    versionTimer_.stop();
    Drop(versionReply_);
    page_.clear();
    ShowVersionOutcome({});
}

void UpdateWindow::ShowVersionOutcome(const std::string& page)
{
    using namespace String_Constants;
    UpdateVersion = ParseKey("UpdateVersionInfo", page);
    switch (UpdatePage::Judge(UpdateVersion)) {
    case UpdatePage::Outcome::ConnectionProblem: ShowMessage(LclString_ThereWasAProblemConnecting()); return;
    case UpdatePage::Outcome::NoUpdate: ShowMessage(LclString_NoUpdatesAvailable()); return;
    case UpdatePage::Outcome::NewerRelease: break;
    }
    UpdateURL = ParseKey("UpdateURL", page);
    Debug::Log(UpdateURL);
    UpdateAppVersion = ParseKey("UpdateAppVersion", page);
    UpdateName = ParseKey("UpdateName", page);
    UpdateDescription = ParseKey("UpdateDescription", page);
    PagePanel1_->setCurrentIndex(OfferPage);
    Label_Info_->setText(Q(LclString_ANeverVersionIsAvailable()));
    TextArea_UpdateDescription_->setPlainText(
        Q(UpdatePage::OfferText(UpdateName, UpdateAppVersion, UpdateDescription, "\n")));
    show();
}

void UpdateWindow::ShowMessage(const std::string& text)
{
    PagePanel1_->setCurrentIndex(MessagePage);
    Label_Message_->setText(Q(text));
    show();
}

// The download of the offered archive.
void UpdateWindow::Update()
{
    if (IsDownloading() || closed_) return;
    const QUrl url(Q(UpdatePage::ArchiveUrl(UpdateURL, UpdateSettings::Server().toStdString())));
    const bool webAddress = url.isValid() && !url.host().isEmpty();
    // An archive from elsewhere is refused before anything is asked.
    if (webAddress && !UpdateSettings::IsArchiveHost(url)) {
        ShowMessage(String_Constants::LclString_DownloadFromOtherHost());
        return;
    }
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    SaveItem = ModalDialogs::GetSaveFileName(this, Q(String_Constants::LclString_SelectSaveLocation()), desktop,
                                             QString::fromUtf8(UpdatePage::SuggestedFileName), QStringLiteral("*.zip"));
    if (SaveItem.isEmpty()) {
        UpdateWindow_Close();
        return;
    }
    PagePanel1_->setCurrentIndex(DownloadPage);
    tf_Title_->setText(Q(UpdatePage::DownloadingTitle(UpdateName)));

    if (!webAddress) {
        http_Error(QNetworkReply::ProtocolUnknownError);
        return;
    }
    download_ = std::make_unique<QSaveFile>(SaveItem);
    if (!download_->open(QIODevice::WriteOnly)) {
        Abandon(String_Constants::LclString_UnableToSaveFile());
        return;
    }
    bytesReceived_ = 0;
    maxArchiveBytes_ = UpdateSettings::MaxArchiveBytes();
    redirects_ = 0;
    RequestArchive(url);
    stallTimer_.start(stallTimeoutMs_);
}

void UpdateWindow::RequestArchive(const QUrl& url)
{
    // Whatever the server sends, no more than the buffer waits in memory
    // unread, so the archive is counted against its bound as it arrives.
    // Each redirect is looked at, at its headers, before it is followed; no
    // redirect's body is read.
    downloadReply_ = new HttpGet(url, DownloadReadBufferBytes, this);
    connect(downloadReply_, &HttpGet::Connected, this, &UpdateWindow::http_Connected);
    connect(downloadReply_, &HttpGet::HeadersArrived, this, &UpdateWindow::DownloadHeadersArrived);
    connect(downloadReply_, &HttpGet::ReadyRead, this, &UpdateWindow::DownloadDataArrived);
    connect(downloadReply_, &HttpGet::Finished, this, &UpdateWindow::DownloadFinished);
}

void UpdateWindow::DownloadDataArrived()
{
    if (!downloadReply_ || !download_) return;
    stallTimer_.start(stallTimeoutMs_);
    // The body of any answer but 200 is not written; the answer has ended
    // at its headers.
    if (!IsOkStatus(*downloadReply_)) return;
    if (!StoreArrived(*downloadReply_)) return;
    http_ReceiveProgress(bytesReceived_, downloadReply_->ContentLength());
}

void UpdateWindow::DownloadRedirected(const QUrl& target)
{
    if (!UpdateSettings::IsArchiveHost(target)) {
        Abandon(String_Constants::LclString_DownloadFromOtherHost());
        return;
    }
    const std::int64_t refused = !IsSafeRedirect(downloadReply_->Url(), target) ? QNetworkReply::InsecureRedirectError
                                 : ++redirects_ > MaxRedirects                  ? QNetworkReply::TooManyRedirectsError
                                                                                : 0;
    if (refused != 0) {
        CloseConnection();
        http_Error(refused);
        return;
    }
    Drop(downloadReply_);
    RequestArchive(target);
}

void UpdateWindow::DownloadHeadersArrived()
{
    if (!downloadReply_) return;
    stallTimer_.start(stallTimeoutMs_);
    if (const QUrl target = RedirectTarget(*downloadReply_); !target.isEmpty()) {
        DownloadRedirected(target);
        return;
    }
    if (!IsOkStatus(*downloadReply_)) {
        // The body of any other answer is not read: it could be any size.
        const std::int64_t code = FailureCode(*downloadReply_);
        CloseConnection();
        http_Error(code);
        return;
    }
    if (downloadReply_->ContentLength() > maxArchiveBytes_) Abandon(String_Constants::LclString_DownloadTooLarge());
}

bool UpdateWindow::StoreArrived(HttpGet& reply)
{
    // Read in pieces into one buffer: nothing of the size of a burst is
    // allocated on the way to the file.
    chunk_.resize(ChunkBytes);
    for (;;) {
        const std::int64_t size = reply.Read(chunk_.data(), ChunkBytes);
        if (size <= 0) return true;
        // Whatever the server announced, no more than the bound is written.
        if (bytesReceived_ + size > maxArchiveBytes_) {
            Abandon(String_Constants::LclString_DownloadTooLarge());
            return false;
        }
        if (download_->write(chunk_.data(), size) != size) {
            Abandon(String_Constants::LclString_UnableToSaveFile());
            return false;
        }
        // Counted here rather than from the client's progress signal, which
        // leaves out bursts.
        bytesReceived_ += size;
    }
}

void UpdateWindow::DownloadFinished()
{
    stallTimer_.stop();
    HttpGet* reply = downloadReply_;
    downloadReply_ = nullptr;
    if (!reply || !download_) return;
    reply->deleteLater();
    // A transfer cut short is no archive: the request has failed then.
    const std::int64_t code = FailureCode(*reply);
    if (code != 0) {
        // The partial file goes and the chosen place stays as it was.
        download_.reset();
        http_Error(code);
        return;
    }
    if (!StoreArrived(*reply)) return;
    if (!download_->commit()) {
        Abandon(String_Constants::LclString_UnableToSaveFile());
        return;
    }
    download_.reset();
    http_DownloadComplete();
}

void UpdateWindow::DownloadStalled()
{
    if (!IsDownloading()) return;
    CloseConnection();
    http_Error(QNetworkReply::TimeoutError);
}

void UpdateWindow::Abandon(const std::string& message)
{
    CloseConnection();
    ShowMessage(message);
}

void UpdateWindow::CloseConnection()
{
    versionTimer_.stop();
    stallTimer_.stop();
    Drop(versionReply_);
    Drop(downloadReply_);
    download_.reset();
}

std::string UpdateWindow::ParseKey(const std::string& key, const std::string& page)
{
    return UpdatePage::ParseKey(key, page);
}

void UpdateWindow::PB_CancelDownload_Pushed()
{
    UpdateWindow_Close();
}

void UpdateWindow::UpdateWindow_Close()
{
    if (closed_) return;
    closed_ = true;
    CloseConnection();
    if (Globals::theUpdateWindow == this) Globals::theUpdateWindow = nullptr;
    // From within its own close event the window is already closing.
    if (!inCloseEvent_) close();
}

void UpdateWindow::UpdateWindow_Open()
{
    Globals::theUpdateWindow = this;
    PagePanel1_->setCurrentIndex(OfferPage);
    CheckVersion();
}

void UpdateWindow::PB_Update_Pushed()
{
    if (UpdateWindow* window = Globals::theUpdateWindow) window->Update();
}

void UpdateWindow::PB_Close_Pushed()
{
    UpdateWindow_Close();
}

void UpdateWindow::PB_Cancel_Pushed()
{
    UpdateWindow_Close();
}
