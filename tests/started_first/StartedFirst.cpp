// A program in which something starts SQLite before the document's page cache
// can be put in place: an object initialised before main that opens a
// connection of its own. No document may then be read or written, since
// nothing would count what SQLite fetches of it; the program says so in its
// own words. Exits 0 when it does.
#include <sqlite3.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "document/DocumentConnection.h"
#include "document/DocumentPageCache.h"
#include "document/WorksheetDocument.h"
#include "model/MainWindowModel.h"
#include "model/String_Constants.h"

namespace {

// Opens (and so starts) SQLite as the program's objects are initialised.
const bool startedFirst = [] {
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open(":memory:", &db) == SQLITE_OK;
    sqlite3_close(db);
    return opened;
}();

int failures = 0;

void Expect(bool holds, const std::string& what)
{
    if (holds) return;
    std::fprintf(stderr, "started_first: %s\n", what.c_str());
    ++failures;
}

}  // namespace

int main()
{
    Expect(startedFirst, "SQLite did not start before main");
    Expect(!DocumentPageCache::PutInPlace(), "the page cache was put in place after SQLite started");
    Expect(!DocumentPageCache::InPlace(), "the page cache says it is in place");

    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("kalvon-started-first-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "sheet.klvn").string();
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE Document (Key TEXT); CREATE TABLE Data (ID INTEGER PRIMARY KEY)", nullptr,
                     nullptr, nullptr);
        sqlite3_close(db);
    }
    const std::string missing = String_Constants::LclString_PageCacheMissing();
    MainWindowModel window;
    const DocumentResult opened = WorksheetDocument().WorksheetFile_Open(file, window);
    Expect(!opened.ok, "a document opened without the page cache");
    Expect(opened.messages.size() == 1 && opened.messages.front() == missing,
           "the opening did not say why: " + (opened.messages.empty() ? std::string() : opened.messages.front()));
    for (const auto use : {DocumentConnection::Use::Reading, DocumentConnection::Use::Writing}) {
        try {
            DocumentConnection connection(file, use);
            Expect(false, "a connection opened without the page cache");
        } catch (const DocumentConnection::PageCacheMissing& e) {
            Expect(e.what() == missing, std::string("a connection refused in other words: ") + e.what());
        } catch (const std::exception& e) {
            Expect(false, std::string("a connection refused for another reason: ") + e.what());
        }
    }
    std::filesystem::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
