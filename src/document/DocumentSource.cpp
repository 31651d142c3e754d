#include "document/DocumentSource.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>

#include "document/DocumentConnection.h"
#include "model/String_Constants.h"
#include "platform/Text.h"

namespace {

// Whether SQLite failed for want of room: a full disk, or a quota met,
// which it reports as a failed write whose system error tells.
bool OutOfRoom(int code, int diskError)
{
    return (code & 0xFF) == SQLITE_FULL ||
           ((code & 0xFF) == SQLITE_IOERR && (diskError == ENOSPC || diskError == EDQUOT));
}

}  // namespace

DocumentSource::DocumentSource(const std::string& file)
{
    // A document found cut off is looked at again under the copy's lock:
    // another program may have completed it meanwhile.
    for (int look = 0; look < Looks; ++look) {
        if (Take(file)) return;
    }
    refusal_ = String_Constants::LclString_DocumentHeldByAnotherProgram();
}

bool DocumentSource::Take(const std::string& file)
{
    const DocumentFiles::FileState state = DocumentFiles::StateOf(file);
    // What is no file beside a document that is there is named.
    if (const auto noFile = DocumentFiles::SideFileThatIsNoFile(file);
        noFile && state != DocumentFiles::FileState::Missing) {
        refusal_ = Text::Filled(String_Constants::LclString_DocumentSideFileInTheWay(),
                                {{"{name}", ShownName(noFile->path)}}) +
                   " " + WhyNoFile(noFile->why);
        return true;
    }
    switch (state) {
    case DocumentFiles::FileState::Missing: refusal_ = String_Constants::LclString_FileDoesNotExist(); return true;
    case DocumentFiles::FileState::NotAFile: refusal_ = WhyNotAFile(file); return true;
    case DocumentFiles::FileState::Complete: path_ = file; return true;
    case DocumentFiles::FileState::CutOff: break;
    }
    copy_ = std::make_unique<DocumentFiles::RecoveryCopy>(file);
    using Failure = DocumentFiles::RecoveryCopy::Failure;
    switch (copy_->Why()) {
    case Failure::None: break;
    case Failure::NoLongerCutOff: copy_.reset(); return false;
    case Failure::Held: refusal_ = String_Constants::LclString_DocumentHeldByAnotherProgram(); return true;
    case Failure::SideFileTooLarge: refusal_ = String_Constants::LclString_DocumentSideFileTooLarge(); return true;
    case Failure::NoRoom: refusal_ = String_Constants::LclString_NoRoomToCompleteDocument(); return true;
    case Failure::DiskFailed: refusal_ = String_Constants::LclString_DiskError(); return true;
    case Failure::Failed: refusal_ = String_Constants::LclString_DocumentCannotBeRead(); return true;
    }
    DocumentConnection::Outcome outcome;
    try {
        // SQLite completes the copy as it first reads it and keeps it in one
        // file, which a read-only connection reads without anything beside.
        DocumentConnection completing(copy_->Path(), DocumentConnection::Use::Changing, &outcome);
        completing.Db().exec("PRAGMA journal_mode=DELETE");
    } catch (const SQLite::Exception& e) {
        // Read as another program wrote the original: it is looked at again.
        if (copy_->Moved()) {
            copy_.reset();
            return false;
        }
        if (!OutOfRoom(e.getErrorCode(), outcome.diskError)) throw;
        refusal_ = String_Constants::LclString_NoRoomToCompleteDocument();
        return true;
    }
    path_ = copy_->Path();
    return true;
}

std::string DocumentSource::WhyNotAFile(const std::string& file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? String_Constants::LclString_FileIsAFolder()
                                                                 : String_Constants::LclString_FileIsNotARegularFile();
}

std::string DocumentSource::ShownName(const std::string& path)
{
    std::string name = DocumentFiles::FileName(path);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return name;
}

std::string DocumentSource::WhyNoFile(DocumentFiles::SideFileInTheWay::Why why)
{
    using Why = DocumentFiles::SideFileInTheWay::Why;
    switch (why) {
    case Why::Link: return String_Constants::LclString_LinkHasThatName();
    case Why::Folder: return String_Constants::LclString_FolderHasThatName();
    default: return String_Constants::LclString_NotAFileHasThatName();
    }
}
