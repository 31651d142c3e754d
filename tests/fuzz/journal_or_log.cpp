// Fuzz target: a worksheet document with a file SQLite left beside it, the
// rollback journal of a write cut off half way or a write-ahead log of
// transactions not yet taken into it (pairs that SQLite itself made), both
// changed by a short program that the fuzzer's bytes encode: fields of
// SQLite's formats, checksums made to hold again, records and frames copied,
// files cut off or padded with a hole. The pair is opened as a worksheet
// window does and checked as every document is (DocumentChecks); a copy of
// it is read by SQLite itself, and the two views are compared: whatever the
// program opens SQLite reads alike, and a pair that SQLite reads soundly the
// program refuses only by design.
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DocumentChecks.h"
#include "FuzzInput.h"
#include "SeedDocuments.h"
#include "document/DocumentBounds.h"
#include "document/DocumentConnection.h"
#include "document/DocumentFileSystem.h"
#include "document/WorksheetDocument.h"
#include "model/MainWindowModel.h"
#include "model/String_Constants.h"

namespace fs = std::filesystem;
using DocumentChecks::Fail;

namespace {

constexpr int MaxChanges = 16;
// A hole pads a file to at most this length: the checks read files whole,
// and a larger hole reaches nothing more (a bound counts what SQLite reads).
constexpr std::uint64_t MostLength = std::uint64_t{8} << 20;
// Records or frames looked at in a journal or log, headers in a journal.
constexpr std::size_t MostUnits = 4096;
constexpr std::size_t MostHeaders = 64;
// The steps of SQLite's machine its own reading of a pair may take, times
// 1000: a pair that needs more is left undecided.
constexpr std::uint64_t SqliteCalls = DocumentBounds::MaxWork / 10 / 1000;

constexpr unsigned char JournalMagic[] = {0xD9, 0xD5, 0x05, 0xF9, 0x20, 0xA1, 0x63, 0xD7};
constexpr std::uint64_t JournalHeaderBytes = 28;
constexpr std::uint64_t LogHeaderBytes = 32;
constexpr std::uint64_t FrameHeaderBytes = 24;

std::uint32_t Get32(const std::string& bytes, std::uint64_t at)
{
    std::uint32_t value = 0;
    for (std::uint64_t i = at; i < at + 4; ++i)
        value = value << 8 | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0);
    return value;
}

bool JournalMagicAt(const std::string& bytes, std::uint64_t at)
{
    return at + sizeof JournalMagic <= bytes.size() &&
           std::memcmp(bytes.data() + at, JournalMagic, sizeof JournalMagic) == 0;
}

bool PowerOfTwoWithin(std::uint32_t value, std::uint32_t least, std::uint32_t most)
{
    return value >= least && value <= most && (value & (value - 1)) == 0;
}

// A file as the fuzzer shapes it: its bytes, then a hole up to its length.
struct Shaped {
    bool present = false;
    std::string bytes;
    std::uint64_t length = 0;

    static Shaped Of(std::string content)
    {
        Shaped file;
        file.present = true;
        file.length = content.size();
        file.bytes = std::move(content);
        return file;
    }

    // The bytes from at to end made writable: a hole reads as zeros.
    bool Reach(std::uint64_t end)
    {
        if (end > length) return false;
        if (end > bytes.size()) bytes.resize(end, '\0');
        return true;
    }
    void Put32(std::uint64_t at, std::uint32_t value)
    {
        if (!Reach(at + 4)) return;
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
    }
    void Put(std::uint64_t at, const std::string& data)
    {
        if (Reach(at + data.size())) bytes.replace(at, data.size(), data);
    }
    // Cut off at length, or padded with a hole up to it.
    void Resize(std::uint64_t to)
    {
        length = std::min(to, MostLength);
        if (bytes.size() > length) bytes.resize(length);
    }
    std::string Content() const
    {
        std::string content = bytes;
        content.resize(length, '\0');
        return content;
    }
    void Write(const std::string& path) const
    {
        if (!present) return;
        DocumentChecks::WriteBytes(path, bytes);
        if (::truncate(path.c_str(), static_cast<off_t>(length)) != 0) Fail("the harness cannot pad a file", path);
    }
};

struct Pair {
    std::string name;
    Shaped document;
    Shaped journal;
    Shaped log;
};

// What SQLite does to a document before the pair is taken.
enum class Writing {
    // Cut off half way: changed pages already in the file, the journal
    // synced (with a header each time it was), or never synced (its records
    // counted by its length); one kept after earlier transactions with
    // their records behind.
    Journal,
    UnsyncedJournal,
    PersistentJournal,
    // Committed transactions in a log; and a transaction still open whose
    // pages went to the log; a log started anew over the frames of earlier
    // ones; a log of a VACUUM that made the document smaller.
    Log,
    LogWithOpenTransaction,
    RestartedLog,
    VacuumedLog,
};

struct PairRecipe {
    const char* name;
    std::size_t seed;  // in SeedDocuments::All()
    int pageSize;      // 0: as the seed is
    Writing writing;
};

// The seeds: every-kind, every-kind-landscape, empty, a-few-items,
// before-versions. Mostly the small ones: every input lays out and draws
// what it opens, and a document of every kind takes long to.
const PairRecipe PairRecipes[] = {
    {"a-few-items journal", 3, 0, Writing::Journal},
    {"a-few-items unsynced journal", 3, 0, Writing::UnsyncedJournal},
    {"a-few-items 1024 journal", 3, 1024, Writing::Journal},
    {"empty 4096 journal", 2, 4096, Writing::Journal},
    {"before-versions persistent journal", 4, 0, Writing::PersistentJournal},
    {"every-kind journal", 0, 0, Writing::Journal},
    {"a-few-items log", 3, 0, Writing::Log},
    {"a-few-items 4096 log with an open transaction", 3, 4096, Writing::LogWithOpenTransaction},
    {"a-few-items 1024 restarted log", 3, 1024, Writing::RestartedLog},
    {"before-versions vacuumed log", 4, 0, Writing::VacuumedLog},
    {"empty log with an open transaction", 2, 0, Writing::LogWithOpenTransaction},
    {"a-few-items 65536 log", 3, 65536, Writing::Log},
};

// Changes that make SQLite write many pages, new ones among them; in the
// columns every version of the format has.
const char* const Changes[] = {
    "UPDATE Data SET Item_1_Content = printf('<text>%.*c</text>', 700 + rowid % 5 * 400, 'n')",
    "INSERT INTO Data (Item, Item_1_Content) VALUES ('Text', printf('<text>%.*c</text>', 3000, 'm'))",
    "UPDATE Document SET PageWidth = '612', LayoutMode = 'normal'",
    "DELETE FROM Data WHERE rowid % 3 = 0",
};

void RunChanges(SQLite::Database& db, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) db.exec(Changes[i % std::size(Changes)]);
}

Pair MakePair(const PairRecipe& recipe)
{
    const DocumentChecks::ScratchFolder folder;
    const std::string file = folder.File("Pair.klvn");
    DocumentChecks::WriteBytes(file, SeedDocuments::All()[recipe.seed].bytes);
    Pair pair;
    pair.name = recipe.name;
    const auto take = [&](bool log) {
        pair.document = Shaped::Of(DocumentChecks::ReadBytes(file));
        (log ? pair.log : pair.journal) = Shaped::Of(DocumentChecks::ReadBytes(file + (log ? "-wal" : "-journal")));
    };
    SQLite::Database db(file, SQLite::OPEN_READWRITE);
    if (recipe.pageSize != 0) db.exec("PRAGMA page_size = " + std::to_string(recipe.pageSize) + "; VACUUM");
    switch (recipe.writing) {
    case Writing::Journal:
    case Writing::UnsyncedJournal:
    case Writing::PersistentJournal:
        if (recipe.writing == Writing::UnsyncedJournal) db.exec("PRAGMA synchronous = OFF");
        if (recipe.writing == Writing::PersistentJournal) {
            db.exec("PRAGMA journal_mode = PERSIST");
            RunChanges(db, 2);
        }
        // A one-page cache writes changed pages into the file before the
        // commit, syncing the journal each time.
        db.exec("PRAGMA cache_size = 1; BEGIN");
        RunChanges(db, recipe.writing == Writing::PersistentJournal ? 1 : 3);
        take(false);
        db.exec("ROLLBACK");
        break;
    case Writing::Log:
    case Writing::LogWithOpenTransaction:
    case Writing::RestartedLog:
    case Writing::VacuumedLog:
        db.exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0");
        RunChanges(db, 3);
        if (recipe.writing == Writing::RestartedLog) {
            // Every frame taken in: the next transaction starts the log anew.
            db.exec("PRAGMA wal_checkpoint(PASSIVE)");
            db.exec(Changes[2]);
        } else if (recipe.writing == Writing::VacuumedLog) {
            db.exec("DELETE FROM Data WHERE rowid % 2 = 0; VACUUM");
        } else if (recipe.writing == Writing::LogWithOpenTransaction) {
            db.exec("PRAGMA cache_size = 1; BEGIN");
            RunChanges(db, 2);
        }
        take(true);
        if (recipe.writing == Writing::LogWithOpenTransaction) db.exec("ROLLBACK");
        break;
    }
    return pair;
}

// The pair of that number, made when first asked for: an input needs one
// or two of them.
const Pair& PairOf(std::size_t index)
{
    static std::vector<std::optional<Pair>> pairs(std::size(PairRecipes));
    std::optional<Pair>& pair = pairs[index];
    if (!pair) {
        // Journals and logs hold SQLite's random numbers (a journal's
        // nonce, a log's salts): the same in every run, so that a replay
        // repeats a fuzzer's run.
        sqlite3_test_control(SQLITE_TESTCTRL_PRNG_SEED, static_cast<int>(20240611 + index), nullptr);
        sqlite3_randomness(0, nullptr);
        pair = MakePair(PairRecipes[index]);
    }
    return *pair;
}

// Where the records of a journal or the frames of a log lie, found as SQLite
// would look for them, loosely: a program of changes needs places, not
// SQLite's verdict.
struct Layout {
    std::vector<std::uint64_t> headers;
    std::vector<std::uint64_t> units;
    std::uint64_t unitBytes = 0;
    std::uint32_t pageSize = 512;
    std::uint32_t sector = 512;
};

Layout JournalLayout(const Shaped& journal, std::uint32_t documentPageSize)
{
    Layout layout;
    const std::string& b = journal.bytes;
    const std::uint32_t pageSize = Get32(b, 24);
    layout.pageSize = PowerOfTwoWithin(pageSize, 512, 65536) ? pageSize : documentPageSize;
    const std::uint32_t sector = Get32(b, 20);
    layout.sector = PowerOfTwoWithin(sector, 32, 65536) ? sector : 512;
    layout.unitBytes = 8 + std::uint64_t{layout.pageSize};
    std::uint64_t at = 0;
    while (at + JournalHeaderBytes <= journal.length && layout.headers.size() < MostHeaders) {
        if (at > 0 && !JournalMagicAt(b, at)) break;
        layout.headers.push_back(at);
        const std::uint32_t count = Get32(b, at + 8);
        std::uint64_t pos = at + layout.sector;
        for (std::uint32_t i = 0; (count == 0 || count == 0xFFFFFFFFu || i < count) &&
                                  pos + layout.unitBytes <= journal.length && layout.units.size() < MostUnits;
             ++i, pos += layout.unitBytes)
            layout.units.push_back(pos);
        at = (pos + layout.sector - 1) / layout.sector * layout.sector;
    }
    return layout;
}

Layout LogLayout(const Shaped& log, std::uint32_t documentPageSize)
{
    Layout layout;
    const std::uint32_t pageSize = Get32(log.bytes, 8);
    layout.pageSize = PowerOfTwoWithin(pageSize, 512, 65536) ? pageSize : documentPageSize;
    layout.unitBytes = FrameHeaderBytes + layout.pageSize;
    layout.headers.push_back(0);
    for (std::uint64_t at = LogHeaderBytes; at + layout.unitBytes <= log.length && layout.units.size() < MostUnits;
         at += layout.unitBytes)
        layout.units.push_back(at);
    return layout;
}

// The checksum of a log over pairs of 32-bit numbers, in the byte order its
// magic number names, continuing from sum.
void LogChecksum(bool bigEndian, const std::string& b, std::uint64_t at, std::uint64_t size, std::uint32_t sum[2])
{
    for (std::uint64_t i = at; i + 8 <= at + size; i += 8) {
        std::uint32_t first = Get32(b, i);
        std::uint32_t second = Get32(b, i + 4);
        if (!bigEndian) {
            first = __builtin_bswap32(first);
            second = __builtin_bswap32(second);
        }
        sum[0] += first + sum[1];
        sum[1] += second + sum[0];
    }
}

class Mutation {
public:
    Mutation(FuzzInput& in, Pair& pair, const std::string& decoy) : in_(in), pair_(pair), decoy_(decoy) {}

    void Apply()
    {
        for (int i = 0; i < MaxChanges && !in_.Empty(); ++i) Change(in_.Byte());
    }

private:
    std::uint32_t DocumentPageSize() const
    {
        const std::uint32_t size = (Get32(pair_.document.bytes, 16) >> 16) & 0xFFFF;
        return size == 1 ? 65536 : PowerOfTwoWithin(size, 512, 32768) ? size : 512;
    }

    // A number from 0 to count - 1, from up to three bytes.
    std::uint64_t Number(std::uint64_t count)
    {
        if (count <= 1) return 0;
        std::uint64_t value = in_.Byte();
        if (count > 256) value = value << 8 | in_.Byte();
        if (count > 65536) value = value << 8 | in_.Byte();
        return value % count;
    }

    // The journal or the log: one the pair has, where it has both.
    bool PickLog()
    {
        if (!pair_.log.present) return false;
        if (!pair_.journal.present) return true;
        return in_.Flag();
    }
    Shaped& Side(bool log) { return log ? pair_.log : pair_.journal; }
    Layout LayoutOf(bool log)
    {
        return log ? LogLayout(pair_.log, DocumentPageSize()) : JournalLayout(pair_.journal, DocumentPageSize());
    }

    // A value for a 32-bit field that holds current.
    std::uint32_t Value(std::uint32_t current, const Layout& layout)
    {
        const std::uint32_t documentPages = static_cast<std::uint32_t>(pair_.document.length / DocumentPageSize());
        switch (in_.Pick(16)) {
        case 0: return 0;
        case 1: return 1;
        case 2: return 0xFFFFFFFFu;
        case 3: return 0x80000000u;
        case 4: return current + 1;
        case 5: return current - 1;
        case 6: return current * 2;
        case 7: return current / 2;
        case 8: return documentPages;
        case 9: return documentPages + 1 + in_.Pick(4);
        // The page a super-journal record starts with.
        case 10: return 0x40000000u / layout.pageSize + 1;
        case 11: return 512u << in_.Pick(8);
        case 12: return static_cast<std::uint32_t>(layout.units.size());
        case 13: return __builtin_bswap32(current);
        case 14: return 3007000 + in_.Pick(3) - 1;
        default: return static_cast<std::uint32_t>(in_.Bits64() >> 32);
        }
    }

    // The offset of a header (index first) or of a unit, when there is one.
    bool Place(const Layout& layout, bool header, std::uint64_t& at)
    {
        const auto& places = header ? layout.headers : layout.units;
        if (places.empty()) return false;
        at = places[Number(places.size())];
        return true;
    }

    void SetField()
    {
        const bool log = PickLog();
        Shaped& side = Side(log);
        if (!side.present) return;
        const Layout layout = LayoutOf(log);
        const bool header = in_.Pick(3) == 0;
        std::uint64_t at = 0;
        if (!Place(layout, header, at)) return;
        static const std::uint64_t journalHeader[] = {0, 4, 8, 12, 16, 20, 24};
        static const std::uint64_t logHeader[] = {0, 4, 8, 12, 16, 20, 24, 28};
        static const std::uint64_t frame[] = {0, 4, 8, 12, 16, 20};
        if (header) at += log ? in_.PickFrom(logHeader) : in_.PickFrom(journalHeader);
        else if (log) at += in_.PickFrom(frame);
        else if (in_.Flag()) at += layout.unitBytes - 4;  // the record's checksum, else its page number
        side.Put32(at, Value(Get32(side.bytes, at), layout));
    }

    // The checksums of the journal's records from start to end, under the
    // nonce of the header at start.
    static void ResealRecords(Shaped& side, const Layout& layout, std::uint64_t start, std::uint64_t end)
    {
        const std::uint32_t nonce = Get32(side.bytes, start + 12);
        for (const std::uint64_t unit : layout.units) {
            if (unit < start || unit >= end || !side.Reach(unit + layout.unitBytes)) continue;
            std::uint32_t sum = nonce;
            for (std::int64_t j = std::int64_t{layout.pageSize} - 200; j > 0; j -= 200)
                sum += static_cast<unsigned char>(side.bytes[unit + 4 + static_cast<std::uint64_t>(j)]);
            side.Put32(unit + 4 + layout.pageSize, sum);
        }
    }

    // The checksums of the log's header and of its first frames, each frame
    // given the header's salts where asked.
    static void ResealFrames(Shaped& side, const Layout& layout, bool salts, std::size_t frames)
    {
        if (!side.Reach(LogHeaderBytes)) return;
        const bool bigEndian = (Get32(side.bytes, 0) & 1) != 0;
        std::uint32_t sum[2] = {0, 0};
        LogChecksum(bigEndian, side.bytes, 0, 24, sum);
        side.Put32(24, sum[0]);
        side.Put32(28, sum[1]);
        for (std::size_t f = 0; f < frames && f < layout.units.size(); ++f) {
            const std::uint64_t at = layout.units[f];
            if (!side.Reach(at + layout.unitBytes)) break;
            if (salts) side.Put(at + 8, side.bytes.substr(16, 8));
            LogChecksum(bigEndian, side.bytes, at, 8, sum);
            LogChecksum(bigEndian, side.bytes, at + FrameHeaderBytes, layout.pageSize, sum);
            side.Put32(at + 16, sum[0]);
            side.Put32(at + 20, sum[1]);
        }
    }

    // Makes the checksums hold again: a journal's records under their
    // header's nonce, or a log's header and its frames up to one, each
    // given the header's salts where asked.
    void Reseal()
    {
        const bool log = PickLog();
        Shaped& side = Side(log);
        if (!side.present) return;
        const Layout layout = LayoutOf(log);
        if (!log) {
            const bool all = in_.Flag();
            const std::size_t header = layout.headers.empty() ? 0 : Number(layout.headers.size());
            for (std::size_t h = 0; h < layout.headers.size(); ++h) {
                if (!all && h != header) continue;
                const std::uint64_t end = h + 1 < layout.headers.size() ? layout.headers[h + 1] : side.length;
                ResealRecords(side, layout, layout.headers[h], end);
            }
            return;
        }
        if (!side.Reach(LogHeaderBytes)) return;
        const bool salts = in_.Flag();
        ResealFrames(side, layout, salts, Number(layout.units.size() + 1));
    }

    // Cut off at a place of its format, or near one.
    void Cut()
    {
        static const std::int64_t near[] = {0, 0, 0, -1, 1, -4, 4, 28, -8};
        if (in_.Pick(4) == 0) {
            const std::uint64_t pageSize = DocumentPageSize();
            const std::uint64_t pages = pair_.document.length / pageSize;
            pair_.document.Resize(Number(pages + 2) * pageSize + static_cast<std::uint64_t>(in_.PickFrom(near)));
            return;
        }
        const bool log = PickLog();
        Shaped& side = Side(log);
        if (!side.present) return;
        const Layout layout = LayoutOf(log);
        std::uint64_t at = 0;
        switch (in_.Pick(4)) {
        case 0: Place(layout, true, at); break;
        case 1: Place(layout, false, at); break;
        case 2:
            if (Place(layout, false, at)) at += layout.unitBytes;
            break;
        default: at = side.length * in_.Byte() / 256; break;
        }
        side.Resize(at + static_cast<std::uint64_t>(in_.PickFrom(near)));
    }

    // Padded with a hole; or a journal's or log's records or frames
    // repeated after the last, two thousand more, past what a document of
    // its size may have SQLite read (four times it, and a thousand).
    void Pad()
    {
        Shaped& file = in_.Pick(4) == 0 ? pair_.document : Side(PickLog());
        if (!file.present) return;
        const Layout layout = LayoutOf(&file == &pair_.log);
        std::uint64_t more = 0;
        switch (in_.Pick(8)) {
        case 0: more = 1 + in_.Pick(16); break;
        case 1: more = layout.sector - file.length % layout.sector; break;
        case 2: more = layout.unitBytes * (1 + in_.Pick(4)); break;
        case 3: more = 4 * pair_.document.length; break;
        case 4:
            if (&file == &pair_.document || layout.units.empty()) {
                more = 1000 * layout.unitBytes;
                break;
            }
            Repeat(file, layout);
            return;
        case 5: more = std::uint64_t{1} << 20; break;
        case 6: more = std::uint64_t{4} << 20; break;
        default: more = MostLength; break;
        }
        file.Resize(file.length + more);
    }

    static void Repeat(Shaped& side, const Layout& layout)
    {
        const std::uint64_t from = layout.units.front();
        const std::uint64_t to = layout.units.back() + layout.unitBytes;
        if (!side.Reach(to)) return;
        const std::string units = side.bytes.substr(from, to - from);
        for (std::uint64_t at = to; at < to + 2000 * layout.unitBytes && at + units.size() <= MostLength;
             at += units.size()) {
            side.Resize(std::max(side.length, at + units.size()));
            side.Put(at, units);
        }
    }

    // A record or frame copied over another, or after the last.
    void CopyUnit()
    {
        const bool log = PickLog();
        Shaped& side = Side(log);
        if (!side.present) return;
        const Layout layout = LayoutOf(log);
        if (layout.units.empty()) return;
        const std::uint64_t from = layout.units[Number(layout.units.size())];
        const std::size_t to = Number(layout.units.size() + 1);
        const std::uint64_t at = to < layout.units.size() ? layout.units[to] : layout.units.back() + layout.unitBytes;
        if (!side.Reach(from + layout.unitBytes)) return;
        const std::string unit = side.bytes.substr(from, layout.unitBytes);
        if (at + unit.size() > side.length) side.Resize(at + unit.size());
        side.Put(at, unit);
    }

    // A byte of the page a record or frame holds.
    void PageByte()
    {
        const bool log = PickLog();
        Shaped& side = Side(log);
        if (!side.present) return;
        const Layout layout = LayoutOf(log);
        std::uint64_t at = 0;
        if (!Place(layout, false, at)) return;
        at += (log ? FrameHeaderBytes : 4) + Number(layout.pageSize);
        if (side.Reach(at + 1)) side.bytes[at] = static_cast<char>(side.bytes[at] ^ (in_.Byte() | 1));
    }

    // A field of the document's header: its page size, its versions (2 for
    // a document in a log), the change counter and the page count with the
    // counter they hold for.
    void DocumentField()
    {
        Shaped& document = pair_.document;
        const Layout layout = LogLayout(document, DocumentPageSize());
        switch (in_.Pick(5)) {
        case 0: {
            if (!document.Reach(18)) return;
            const std::uint32_t size = in_.Flag() ? 1 : (256u << in_.Pick(9));
            document.bytes[16] = static_cast<char>(size >> 8 & 0xFF);
            document.bytes[17] = static_cast<char>(size & 0xFF);
            break;
        }
        case 1:
            if (document.Reach(20)) document.bytes[18 + in_.Pick(2)] = static_cast<char>(in_.Pick(3));
            break;
        case 2: document.Put32(24, Value(Get32(document.bytes, 24), layout)); break;
        case 3: document.Put32(28, Value(Get32(document.bytes, 28), layout)); break;
        default: document.Put32(92, Value(Get32(document.bytes, 92), layout)); break;
        }
    }

    void FlipByte()
    {
        Shaped& file = in_.Pick(3) == 0 ? pair_.document : Side(PickLog());
        if (!file.present || file.length == 0) return;
        const std::uint64_t at = Number(file.length);
        if (file.Reach(at + 1)) file.bytes[at] = static_cast<char>(file.bytes[at] ^ (in_.Byte() | 1));
    }

    // Bytes of the fuzzer's written at a place of the format.
    void WriteBytes()
    {
        const bool log = PickLog();
        Shaped& side = Side(log);
        if (!side.present) return;
        const Layout layout = LayoutOf(log);
        std::uint64_t at = 0;
        Place(layout, in_.Flag(), at);
        at += in_.Pick(32);
        const std::string bytes = in_.Bytes(16);
        if (at + bytes.size() > side.length) side.Resize(at + bytes.size());
        side.Put(at, bytes);
    }

    // The other kind of file from another pair: a journal and a log beside
    // one document.
    void AddOtherSide()
    {
        const Pair& other = PairOf(in_.Pick(std::size(PairRecipes)));
        if (!pair_.journal.present && other.journal.present) pair_.journal = other.journal;
        else if (!pair_.log.present && other.log.present) pair_.log = other.log;
    }

    // A super-journal record at the journal's end, naming a file: SQLite
    // would read it and delete it. The program's file system hides the
    // record; the harness checks that the file stays.
    void AddSuperJournal()
    {
        Shaped& journal = pair_.journal;
        if (!journal.present) return;
        const Layout layout = JournalLayout(journal, DocumentPageSize());
        std::uint64_t at = journal.length;
        if (in_.Flag()) at = (at + layout.sector - 1) / layout.sector * layout.sector;
        std::string record(4, '\0');
        const std::uint32_t page = 0x40000000u / layout.pageSize + 1;
        std::uint32_t sum = 0;
        for (const char c : decoy_) sum += static_cast<unsigned char>(c);
        std::string tail(8, '\0');
        for (int i = 0; i < 4; ++i) {
            record[i] = static_cast<char>(page >> (24 - 8 * i));
            tail[i] = static_cast<char>(decoy_.size() >> (24 - 8 * i));
            tail[4 + i] = static_cast<char>(sum >> (24 - 8 * i));
        }
        record += decoy_ + tail + std::string(reinterpret_cast<const char*>(JournalMagic), sizeof JournalMagic);
        journal.Resize(at + record.size());
        journal.Put(at, record);
    }

    void Change(std::uint8_t change)
    {
        switch (change % 12) {
        case 0:
        case 1: SetField(); break;
        case 2: Reseal(); break;
        case 3: Cut(); break;
        case 4: Pad(); break;
        case 5: CopyUnit(); break;
        case 6: PageByte(); break;
        case 7: DocumentField(); break;
        case 8: FlipByte(); break;
        case 9: WriteBytes(); break;
        case 10: AddOtherSide(); break;
        default: AddSuperJournal(); break;
        }
    }

    FuzzInput& in_;
    Pair& pair_;
    const std::string& decoy_;
};

void WritePair(const Pair& pair, const std::string& path)
{
    pair.document.Write(path);
    pair.journal.Write(path + "-journal");
    pair.log.Write(path + "-wal");
}

// What SQLite itself makes of a copy of the pair, on a connection that may
// write (so that it rolls back the journal or takes in the log) through the
// program's file system (so that it never acts on a super-journal record),
// its work bounded.
struct SqliteView {
    // SQLite's message where it could not read the pair at all (its first
    // statement failed); empty when it did.
    std::string error;
    // It ran out of the steps allowed: nothing is decided.
    bool undecided = false;
    // Its quick_check passed, and every row of Data and Document was read.
    bool sound = false;
    bool rowsRead = false;
    std::int64_t items = 0;
    // The pair completed into one file, which the program then opened.
    bool completed = false;
    DocumentResult opened;
    MainWindowModel window;
};

int Progress(void* calls)
{
    return ++*static_cast<std::uint64_t*>(calls) > SqliteCalls;
}

void ReadWithSqlite(const Pair& pair, const DocumentChecks::ScratchFolder& folder, SqliteView& view)
{
    const std::string path = folder.File("Copy.klvn");
    WritePair(pair, path);
    sqlite3* db = nullptr;
    std::uint64_t calls = 0;
    std::string check;
    // SQLite's message where the statement failed.
    const auto run = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row) -> std::string {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        while (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
            if (row) row(statement);
            code = SQLITE_OK;
        }
        sqlite3_finalize(statement);
        if (code == SQLITE_DONE) return {};
        if (code == SQLITE_INTERRUPT) view.undecided = true;
        return sqlite3_errmsg(db);
    };
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        for (const int option : {SQLITE_DBCONFIG_ENABLE_TRIGGER, SQLITE_DBCONFIG_ENABLE_VIEW})
            sqlite3_db_config(db, option, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_progress_handler(db, 1000, Progress, &calls);
        // The first read rolls the journal back or takes the log in.
        view.error = run("PRAGMA quick_check", [&](sqlite3_stmt* s) {
            if (check.empty()) check = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        });
        if (view.error.empty()) {
            view.rowsRead = run("SELECT * FROM Data", [&](sqlite3_stmt*) { ++view.items; }).empty() &&
                            run("SELECT * FROM Document", {}).empty();
            view.sound = view.rowsRead && check == "ok";
            // Kept in one file, which the program reads without anything
            // beside it.
            view.completed = run("PRAGMA journal_mode = DELETE", {}).empty();
        }
    } else {
        view.error = sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    view.completed = view.completed && !fs::exists(path + "-journal") && !fs::exists(path + "-wal");
    if (!view.completed) return;
    DocumentChecks::SetStep("opening SQLite's completion of the pair");
    view.opened = WorksheetDocument().WorksheetFile_Open(path, view.window);
}

// The refusals the program makes of a pair by design, whatever SQLite reads
// of it: a journal or log far larger than the document (four times the
// document, and a thousand records), and no room in the temporary folder
// for the copy. Its other refusals by design (more items, longer values or
// a larger schema than a document holds; a table that is a view, a virtual
// table or one with generated columns; a name that holds no regular file,
// which this target never makes) are made of the content, which SQLite's
// completion of the pair holds as well: where the program opens that, they
// are no excuse.
bool RefusedByDesign(const std::vector<std::string>& messages)
{
    using namespace String_Constants;
    const std::string byDesign[] = {LclString_DocumentSideFileTooLarge(), LclString_NoRoomToCompleteDocument()};
    for (const std::string& message : messages)
        if (std::find(std::begin(byDesign), std::end(byDesign), message) != std::end(byDesign)) return true;
    return false;
}

std::string Joined(const std::vector<std::string>& messages)
{
    std::string joined;
    for (const auto& message : messages) joined += (joined.empty() ? "" : " | ") + message;
    return joined;
}

// Compares the program's opening of the pair with SQLite's reading of it.
void Compare(const Pair& pair, const DocumentResult& opened, const MainWindowModel& window, const SqliteView& view)
{
    const std::string side = pair.journal.present && pair.log.present ? "journal and log"
                             : pair.journal.present                   ? "journal"
                                                                      : "log";
    if (view.undecided) return;
    if (opened.ok) {
        if (!view.error.empty()) Fail("the program opens a " + side + " that SQLite refuses", "SQLite: " + view.error);
        if (!view.completed) return;
        if (!view.opened.ok)
            Fail("the program's view of a " + side + " differs from SQLite's: SQLite's content is refused",
                 Joined(view.opened.messages));
        std::string field;
        if (const std::string difference = DocumentChecks::WindowDifference(window, view.window, &field);
            !difference.empty())
            Fail("the program's view of a " + side + " differs from SQLite's: " + field,
                 "the program's " + difference + " SQLite's");
        if (view.rowsRead && window.LB_WorksheetItems.ListCount() != view.items)
            Fail("the program's view of a " + side + " differs from SQLite's: rows",
                 std::to_string(window.LB_WorksheetItems.ListCount()) + " items against SQLite's " +
                     std::to_string(view.items));
        return;
    }
    if (view.sound && view.completed && view.opened.ok && !RefusedByDesign(opened.messages))
        Fail("the program refuses a " + side + " that SQLite reads soundly", Joined(opened.messages));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DocumentChecks::InputTimer timer;
    try {
        // Every connection, SQLite's own reading of a pair too, goes through
        // the program's file system.
        DocumentFileSystem::Install();
        DocumentChecks::SetStep("making the seed pairs");
        FuzzInput in(data, size);
        Pair pair = PairOf(in.Pick(std::size(PairRecipes)));

        DocumentChecks::ScratchFolder folder;
        // The file a super-journal record names, which must stay.
        const std::string decoy = folder.File("Named by a journal.klvn");
        const std::string decoyBytes = "the program never writes a transaction over several files";
        DocumentChecks::WriteBytes(decoy, decoyBytes);

        DocumentChecks::SetStep("changing the pair");
        Mutation(in, pair, decoy).Apply();
        const std::string path = folder.File("Worksheet.klvn");
        WritePair(pair, path);
        // The pair as the input makes it, kept for a look with other tools.
        if (const char* keep = std::getenv("KALVON_FUZZ_KEEP_PAIR"); keep && *keep) WritePair(pair, keep);

        DocumentChecks::SetStep("reading the pair with SQLite");
        SqliteView view;
        {
            const DocumentChecks::ScratchFolder copyFolder;
            ReadWithSqlite(pair, copyFolder, view);
        }
        if (DocumentChecks::ReadBytes(decoy) != decoyBytes)
            Fail("SQLite acted on a super-journal record", "while reading a copy of the pair");

        DocumentChecks::OpenLayOutAndSave(path, "", [&](const DocumentResult& opened, const MainWindowModel& window) {
            // An older document that gains the current columns in place
            // has SQLite complete its journal or log first (checked as
            // every change of a file in place is); otherwise both stay.
            const bool documentChanged = DocumentChecks::FileState(path) != "file " + pair.document.Content();
            for (const auto& [file, name] :
                 {std::pair{&pair.journal, path + "-journal"}, std::pair{&pair.log, path + "-wal"}})
                if (!documentChanged && file->present && DocumentChecks::FileState(name) != "file " + file->Content())
                    Fail("an opening altered the journal or log beside a document", name);
            if (DocumentChecks::ReadBytes(decoy) != decoyBytes)
                Fail("an opening acted on a super-journal record", Joined(opened.messages));
            Compare(pair, opened, window, view);
        });
    } catch (const std::exception& e) {
        Fail("an exception escaped", e.what());
    }
    return 0;
}
