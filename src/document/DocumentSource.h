#pragma once

#include <memory>
#include <string>

#include "document/DocumentFiles.h"

// The file a document is read from, always through a read-only connection:
// the document file itself, or, when its last write was cut off, a private
// copy SQLite has completed. Reading never writes to the document.
class DocumentSource {
public:
    // How often a document is looked at where another program completes it,
    // cuts it off again or writes it as its copy is read, each time: past
    // that, it is taken for one that program holds. An opening takes the
    // source again as often where a writer it waited for died meanwhile.
    static constexpr int Looks = 3;

    // Throws SQLite::Exception when SQLite cannot complete the copy.
    explicit DocumentSource(const std::string& file);

    // The file to read; empty when there is none to read.
    const std::string& Path() const { return path_; }
    // Why there is none, in the program's words: a missing file, one that
    // is no regular file or has a side file that is none (named), a cut-off
    // one that cannot be copied (RecoveryCopy::Failure).
    const std::string& Refusal() const { return refusal_; }
    // Whether what was read of a copy may mix two states of the document
    // (DocumentFiles::RecoveryCopy::Moved).
    bool Moved() const { return copy_ && copy_->Moved(); }

    // Why the file at path, which is no regular file, holds no document (a
    // folder; a named pipe, a device or a socket), in the program's words.
    static std::string WhyNotAFile(const std::string& file);
    // A file beside a document, named as the folder shows it, with no
    // control character.
    static std::string ShownName(const std::string& path);
    // Why a file beside a document is no file of its own (Link, Folder,
    // NotAFile), in the program's words.
    static std::string WhyNoFile(DocumentFiles::SideFileInTheWay::Why why);

private:
    // Looks at file and takes it as the source: false where it is to be
    // looked at again (no longer cut off under the lock, or moved).
    bool Take(const std::string& file);

    std::unique_ptr<DocumentFiles::RecoveryCopy> copy_;
    std::string path_;
    std::string refusal_;
};
