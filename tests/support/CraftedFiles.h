#pragma once

// Database files as a damaged disk or another program may leave them: their
// bytes read and rewritten in SQLite's own format (its numbers, the pages of
// a table's tree, the file's header). The tests and the benchmarks craft
// their documents with these; a file that is not as a function expects it is
// reported by an exception.

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Overwrites the start of a page of a database file (counted from 1) with
// bytes.
inline void WritePage(const std::string& file, std::int64_t page, std::int64_t pageSize, const std::string& bytes)
{
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>((page - 1) * pageSize));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Sets a column of the entry name of file's schema (its statement, "sql",
// or its type, "type") to value, as another program could write it.
inline void RewriteSchemaEntry(const std::string& file, const std::string& name, const std::string& column,
                               const std::string& value)
{
    SQLite::Database db(file, SQLite::OPEN_READWRITE);
    db.exec("PRAGMA writable_schema = ON");
    SQLite::Statement edit(db, "UPDATE sqlite_schema SET " + column + " = ? WHERE name = ?");
    edit.bind(1, value);
    edit.bind(2, name);
    edit.exec();
}

inline std::uint32_t Get(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// The page size that a database file's header gives.
inline std::size_t PageSizeOf(const std::string& bytes)
{
    const std::uint32_t size = Get(bytes, 16, 2);
    return size == 1 ? 65536 : size;
}

inline void Put(std::string& bytes, std::size_t at, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i) bytes.at(at + i) = static_cast<char>(value >> (8 * (size - 1 - i)));
}

// SQLite's variable-length number.
inline std::string Varint(std::uint64_t value)
{
    std::string bytes;
    do {
        bytes.insert(bytes.begin(), static_cast<char>((value & 0x7F) | (bytes.empty() ? 0 : 0x80)));
        value >>= 7;
    } while (value != 0);
    return bytes;
}

// A varint at bytes[at]: its value, and at moves past it.
inline std::uint64_t ReadVarint(const std::string& bytes, std::size_t& at)
{
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        const auto byte = static_cast<unsigned char>(bytes.at(at++));
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) return value;
    }
    return value << 8 | static_cast<unsigned char>(bytes.at(at++));
}

// A table's root page in a database file, and the file's page size.
struct Tree {
    std::int64_t root = 0;
    std::int64_t pageSize = 0;
    // Where the root page starts in the file.
    std::size_t Start() const { return static_cast<std::size_t>((root - 1) * pageSize); }
};

inline Tree TreeOf(const std::string& file, const std::string& table)
{
    SQLite::Database db(file);
    SQLite::Statement root(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?");
    root.bind(1, table);
    if (!root.executeStep()) throw std::runtime_error("the file has no table " + table);
    return {root.getColumn(0).getInt64(), db.execAndGet("PRAGMA page_size").getInt64()};
}

// Grows file by bytes of nothing: a sparse tail, which takes no room on the
// disk nor in an archive, and is no page SQLite counts.
inline void AddSparseTail(const std::string& file, std::uint64_t bytes)
{
    std::filesystem::resize_file(file, std::filesystem::file_size(file) + bytes);
}

// Sets the count of pages in a database file's header. SQLite takes it only
// where the number of the version that last wrote the file (at 92) matches
// the file's change counter (at 24); else it counts the file's size.
inline void SetPageCount(std::string& bytes, std::uint64_t pages, bool taken)
{
    Put(bytes, 28, pages, 4);
    Put(bytes, 92, Get(bytes, 24, 4) + (taken ? 0 : 1), 4);
}

// A page of a table's tree holding cells, each whole, after a header of
// its kind: a leaf of rows (0x0D), or an interior page (0x05 for rows, 0x02
// for keys) whose cells are branches and right its right-most one.
inline std::string TreePage(std::int64_t pageSize, unsigned char kind, const std::vector<std::string>& cells,
                            std::uint32_t right = 0)
{
    const bool interior = kind == 0x05 || kind == 0x02;
    const std::size_t header = interior ? 12 : 8;
    std::string page(static_cast<std::size_t>(pageSize), '\0');
    page[0] = static_cast<char>(kind);
    Put(page, 3, cells.size(), 2);
    if (interior) Put(page, 8, right, 4);
    std::size_t end = page.size();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (end < header + 2 * cells.size() + cells[i].size())
            throw std::runtime_error("the cells fill more than a page");
        end -= cells[i].size();
        page.replace(end, cells[i].size(), cells[i]);
        Put(page, header + 2 * i, end, 2);
    }
    Put(page, 5, end, 2);
    return page;
}

inline std::string LeafPage(std::int64_t pageSize, const std::vector<std::string>& cells)
{
    return TreePage(pageSize, 0x0D, cells);
}

// A branch of an interior page: the page it leads to, and its key (a row
// id, or a record).
inline std::string Branch(std::uint32_t page, const std::string& key)
{
    std::string branch(4, '\0');
    Put(branch, 0, page, 4);
    return branch + key;
}

// The least bytes of a record that SQLite keeps on a leaf page of a table
// of pageSize bytes, where the record goes on over pages of its own.
inline std::uint64_t LeastLocalBytes(std::int64_t pageSize)
{
    return (static_cast<std::uint64_t>(pageSize) - 12) * 32 / 255 - 23;
}

// The bytes of a record of payload bytes that SQLite keeps on a leaf page of
// a table of pageSize bytes, the rest going to pages of their own: SQLite's
// own rule.
inline std::size_t LocalBytes(std::uint64_t payload, std::int64_t pageSize)
{
    const auto usable = static_cast<std::uint64_t>(pageSize);
    const std::uint64_t most = usable - 35;
    if (payload <= most) return payload;
    const std::uint64_t least = LeastLocalBytes(pageSize);
    const std::uint64_t local = least + (payload - least) % (usable - 4);
    return local <= most ? local : least;
}

// The one cell of the leaf that is the root of table: its payload's size,
// and what follows its row id (the bytes kept on the page and the number of
// the first page of the rest).
struct OnlyCell {
    std::uint64_t payload = 0;
    std::string rest;
};

inline OnlyCell OnlyCellOf(const std::string& file, const std::string& table)
{
    const Tree tree = TreeOf(file, table);
    const std::string bytes = ReadBytes(file);
    const std::size_t page = tree.Start();
    if (bytes.at(page) != 0x0D || Get(bytes, page + 3, 2) != 1)
        throw std::runtime_error("the root of " + table + " is no leaf of one cell");
    std::size_t at = page + Get(bytes, page + 8, 2);
    OnlyCell cell;
    cell.payload = ReadVarint(bytes, at);
    ReadVarint(bytes, at);
    const std::size_t local = LocalBytes(cell.payload, tree.pageSize);
    cell.rest = bytes.substr(at, local + (local < cell.payload ? 4 : 0));
    return cell;
}

// Rewrites table, whose root is a leaf of one record, into rows records of
// row ids 1 to rows, each a copy of that record: where it goes on over
// pages of its own, all lead to the same pages. The root holds them where
// they fit; else they fill leaves added at the file's end, and the root
// becomes an interior page that leads to each. The header counts the pages.
inline void ShareOneValue(const std::string& file, const std::string& table, std::uint64_t rows)
{
    const Tree tree = TreeOf(file, table);
    const OnlyCell cell = OnlyCellOf(file, table);
    std::string bytes = ReadBytes(file);
    const auto pageSize = static_cast<std::size_t>(tree.pageSize);
    if (bytes.size() % pageSize != 0) throw std::runtime_error("the file is no whole number of pages");
    std::vector<std::vector<std::string>> leaves(1);
    std::size_t used = 8;
    for (std::uint64_t rowid = 1; rowid <= rows; ++rowid) {
        std::string next = Varint(cell.payload) + Varint(rowid) + cell.rest;
        // A cell and its offset.
        if (used + next.size() + 2 > pageSize) {
            leaves.emplace_back();
            used = 8;
        }
        used += next.size() + 2;
        leaves.back().push_back(std::move(next));
    }
    std::string root = LeafPage(tree.pageSize, leaves.front());
    if (leaves.size() > 1) {
        std::vector<std::string> branches;
        std::uint64_t last = 0;
        for (const std::vector<std::string>& leaf : leaves) {
            last += leaf.size();
            branches.push_back(Branch(static_cast<std::uint32_t>(bytes.size() / pageSize + 1), Varint(last)));
            bytes += LeafPage(tree.pageSize, leaf);
        }
        const std::uint32_t right = Get(branches.back(), 0, 4);
        branches.pop_back();
        root = TreePage(tree.pageSize, 0x05, branches, right);
    }
    bytes.replace(tree.Start(), pageSize, root);
    Put(bytes, 28, bytes.size() / pageSize, 4);
    WriteBytes(file, bytes);
}

// Gives Data of the document at file an index with SQLite's statistics of
// it: one row of sqlite_stat1, whose text of about bytes letters keeps the
// least of it on its leaf, the rest on pages of its own. The file takes
// pages of pageSize bytes.
inline void StatisticsOfOneValue(const std::string& file, std::uint64_t bytes, std::int64_t pageSize)
{
    // The record: the text, the names of the table and the index, and a
    // header of six bytes.
    constexpr std::uint64_t Around = 11;
    const std::uint64_t step = static_cast<std::uint64_t>(pageSize) - 4;
    const std::uint64_t text = LeastLocalBytes(pageSize) - Around + bytes / step * step;
    SQLite::Database(file, SQLite::OPEN_READWRITE)
        .exec("PRAGMA page_size=" + std::to_string(pageSize) +
              "; VACUUM; CREATE INDEX K ON Data(Item); ANALYZE; DELETE FROM sqlite_stat1;"
              "INSERT INTO sqlite_stat1 VALUES ('Data', 'K', printf('%.*c', " +
              std::to_string(text) + ", '1'))");
}

// Then rows rows of those statistics, whose cells all lead to the one chain
// of pages, and a header that suggests a cache of suggestedCache pages (0
// for SQLite's own). SQLite reads them whenever it reads the schema, on
// any connection.
inline void ShareStatistics(const std::string& file, std::uint64_t rows, std::uint64_t bytes, std::int64_t pageSize,
                            std::uint32_t suggestedCache)
{
    StatisticsOfOneValue(file, bytes, pageSize);
    ShareOneValue(file, "sqlite_stat1", rows);
    std::string header = ReadBytes(file);
    Put(header, 48, suggestedCache, 4);
    WriteBytes(file, header);
}

// Rewrites the root page of table as an interior page of times branches
// that, with its right-most one, all lead to one leaf of the table: its
// first, or, where the root is the table's only leaf, a copy of it added at
// the end of the file. A tree of rows or of keys (WITHOUT ROWID) alike.
inline void RepeatLeaf(const std::string& file, const std::string& table, int times)
{
    const Tree tree = TreeOf(file, table);
    std::string bytes = ReadBytes(file);
    const auto pageSize = static_cast<std::size_t>(tree.pageSize);
    const std::size_t root = tree.Start();
    const auto type = static_cast<unsigned char>(bytes.at(root));
    const bool rows = type == 0x0D || type == 0x05;
    std::uint32_t leaf = 0;
    if (type == 0x0D || type == 0x0A) {
        if (bytes.size() % pageSize != 0) throw std::runtime_error("the file is no whole number of pages");
        leaf = static_cast<std::uint32_t>(bytes.size() / pageSize + 1);
        bytes += bytes.substr(root, pageSize);
        // The header counts the page added.
        Put(bytes, 28, leaf, 4);
    } else {
        leaf = Get(bytes, root + Get(bytes, root + 12, 2), 4);
    }
    // Each branch's key: a row id, or a record of the integer 1.
    std::vector<std::string> branches;
    for (int i = 0; i < times; ++i)
        branches.push_back(
            Branch(leaf, rows ? Varint(static_cast<std::uint64_t>(i) + 1) : std::string("\x03\x02\x01\x01", 4)));
    bytes.replace(root, pageSize, TreePage(tree.pageSize, rows ? 0x05 : 0x02, branches, leaf));
    WriteBytes(file, bytes);
}

// Rewrites the table of file's schema, whose root (page 1, after the
// file's header) is a leaf, into a tree whose root leads as many times as
// fit to one leaf: page 1's cells, on a page added at the file's end. With
// more levels, the root leads as many times to an interior page that does
// the same, and so on down to the leaf.
inline void RepeatSchemaLeaf(const std::string& file, int levels = 1)
{
    constexpr std::size_t Header = 100;
    std::string bytes = ReadBytes(file);
    const std::size_t pageSize = PageSizeOf(bytes);
    if (bytes.at(Header) != 0x0D) throw std::runtime_error("the schema's root is no leaf");
    if (bytes.size() % pageSize != 0) throw std::runtime_error("the file is no whole number of pages");
    // The leaf: page 1 with its page header and cell pointers where every
    // other page has them. The cells stay where they are on the page.
    const std::size_t pointers = 8 + 2 * std::size_t{Get(bytes, Header + 3, 2)};
    std::string leaf = bytes.substr(0, pageSize);
    leaf.replace(0, Header + pointers, leaf.substr(Header, pointers) + std::string(Header, '\0'));
    auto below = static_cast<std::uint32_t>(bytes.size() / pageSize + 1);
    bytes += leaf;

    // An interior page, its header at start, whose every branch leads to
    // the page below.
    const auto interior = [&](std::string page, std::size_t start) {
        page[start] = 0x05;
        const std::size_t branches = (pageSize - start - 12) / 7;
        std::size_t end = pageSize;
        for (std::size_t i = 0; i < branches; ++i) {
            end -= 5;
            Put(page, end, below, 4);
            page[end + 4] = 1;  // the key, a varint
            Put(page, start + 12 + 2 * i, end, 2);
        }
        Put(page, start + 3, branches, 2);
        Put(page, start + 5, end, 2);
        Put(page, start + 8, below, 4);
        return page;
    };
    for (int level = 1; level < levels; ++level) {
        bytes += interior(std::string(pageSize, '\0'), 0);
        below = static_cast<std::uint32_t>(bytes.size() / pageSize);
    }
    // The root, and the file's pages, as its header counts them.
    std::string root = interior(bytes.substr(0, Header) + std::string(pageSize - Header, '\0'), Header);
    Put(root, 28, bytes.size() / pageSize, 4);
    bytes.replace(0, pageSize, root);
    WriteBytes(file, bytes);
}

// Writes bytes at offset of the open file fd, whatever lies there: past the
// end, the bytes before them become a hole.
inline void WriteAt(int fd, const std::string& bytes, std::uint64_t offset)
{
    if (::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("the file could not be written");
}

// A journal beside the document at file, as a writer cut off leaves it,
// of records records in pages of 64 KB, each of a page of zeros and naming
// a page past the document's (the next one, then the next), all else holes:
// the header, and a page number every record, are its only data. With a
// nonce of 0 the checksum of each page of zeros holds. Its header counts
// the document's pages (in pages of 64 KB) and pagesNamed more, and its
// records as count says (0xFFFFFFFF: to the end of the file).
inline void SparseJournalOfZeroPages(const std::string& file, std::uint64_t records, std::uint64_t pagesNamed,
                                     std::uint32_t count)
{
    constexpr std::uint32_t PageSize = 65536;
    constexpr std::uint64_t Sector = 512;
    constexpr std::uint64_t Record = 4 + PageSize + 4;
    const auto documentPages = static_cast<std::uint32_t>((std::filesystem::file_size(file) + PageSize - 1) / PageSize);
    std::string header(Sector, '\0');
    const unsigned char magic[] = {0xD9, 0xD5, 0x05, 0xF9, 0x20, 0xA1, 0x63, 0xD7};
    header.replace(0, sizeof magic, reinterpret_cast<const char*>(magic), sizeof magic);
    Put(header, 8, count, 4);
    Put(header, 16, documentPages + pagesNamed, 4);
    Put(header, 20, Sector, 4);
    Put(header, 24, PageSize, 4);
    const std::string journal = file + "-journal";
    WriteBytes(journal, header);
    const int fd = ::open(journal.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("the journal could not be opened");
    std::string number(4, '\0');
    for (std::uint64_t r = 0; r < records; ++r) {
        Put(number, 0, documentPages + 1 + r, 4);
        WriteAt(fd, number, Sector + r * Record);
    }
    const bool sized = ::ftruncate(fd, static_cast<off_t>(Sector + records * Record)) == 0;
    ::close(fd);
    if (!sized) throw std::runtime_error("the journal could not be sized");
}

// A journal of records records past the document's pages, which SQLite
// reads and passes over: its header names the document's pages only, and
// counts no records, so that they run to the end of the file.
inline void SparseJournalPastTheDocument(const std::string& file, std::uint64_t records)
{
    SparseJournalOfZeroPages(file, records, 0, 0xFFFFFFFFu);
}

// A journal of records records within the pages its header names, which
// it counts: each puts back a page of zeros that SQLite takes for one the
// transaction changed, as no look can tell it from a sound journal's (as
// one of a transaction that shrank the file leaves it).
inline void SparseJournalOfZeroPagesItNames(const std::string& file, std::uint64_t records)
{
    SparseJournalOfZeroPages(file, records, records, static_cast<std::uint32_t>(records));
}

// SQLite's checksum of a write-ahead log in big-endian words, run on from
// sum over data (of a multiple of 8 bytes), or over that many zeros.
inline void BigEndianLogChecksum(const std::string& data, std::array<std::uint32_t, 2>& sum)
{
    for (std::size_t i = 0; i + 8 <= data.size(); i += 8) {
        sum[0] += Get(data, i, 4) + sum[1];
        sum[1] += Get(data, i + 4, 4) + sum[0];
    }
}

inline void BigEndianLogChecksumOfZeros(std::size_t zeros, std::array<std::uint32_t, 2>& sum)
{
    for (std::size_t i = 0; i + 8 <= zeros; i += 8) {
        sum[0] += sum[1];
        sum[1] += sum[0];
    }
}

// A write-ahead log beside the document at file, whose pages are of 64 KB
// (as its own must be), of frames frames that each hold a page of zeros
// past the document's pages (the next one, then the next), all else holes:
// the header and each frame's header are its only data. Their checksums
// hold, and the document's header asks for a log. Each frame commits, the
// document keeping its size (which SQLite takes in and never reads), or,
// where oneTransaction, only the last, naming the document's pages and
// those of every frame (which SQLite takes into the file).
inline void SparseLogOfZeroPages(const std::string& file, std::uint64_t frames, bool oneTransaction)
{
    constexpr std::uint32_t PageSize = 65536;
    constexpr std::uint64_t Frame = 24 + PageSize;
    std::string document = ReadBytes(file);
    if (PageSizeOf(document) != PageSize) throw std::runtime_error("the document's pages are not of 64 KB");
    const auto documentPages = static_cast<std::uint32_t>(document.size() / PageSize);
    document[18] = document[19] = 2;
    WritePage(file, 1, PageSize, document.substr(0, 100));

    std::string header(32, '\0');
    Put(header, 0, 0x377F0683u, 4);
    Put(header, 4, 3007000, 4);
    Put(header, 8, PageSize, 4);
    Put(header, 16, 0x4B41, 4);
    Put(header, 20, 0x4C56, 4);
    std::array<std::uint32_t, 2> sum{};
    BigEndianLogChecksum(header.substr(0, 24), sum);
    Put(header, 24, sum[0], 4);
    Put(header, 28, sum[1], 4);
    const std::string log = file + "-wal";
    WriteBytes(log, header);
    const int fd = ::open(log.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("the log could not be opened");
    std::string frame(24, '\0');
    frame.replace(8, 8, header.substr(16, 8));
    for (std::uint64_t f = 0; f < frames; ++f) {
        Put(frame, 0, documentPages + 1 + f, 4);
        Put(frame, 4, !oneTransaction ? documentPages : f + 1 == frames ? documentPages + frames : 0, 4);
        BigEndianLogChecksum(frame.substr(0, 8), sum);
        BigEndianLogChecksumOfZeros(PageSize, sum);
        Put(frame, 16, sum[0], 4);
        Put(frame, 20, sum[1], 4);
        WriteAt(fd, frame, 32 + f * Frame);
    }
    const bool sized = ::ftruncate(fd, static_cast<off_t>(32 + frames * Frame)) == 0;
    ::close(fd);
    if (!sized) throw std::runtime_error("the log could not be sized");
}

// A log of frames transactions of a page of zeros past the document's
// pages each, which SQLite takes in to no change.
inline void SparseLogPastTheDocument(const std::string& file, std::uint64_t frames)
{
    SparseLogOfZeroPages(file, frames, false);
}

// A log of one transaction of frames pages of zeros past the document's
// pages, which names them all: SQLite writes them into the file as it
// takes the log in.
inline void SparseLogOfZeroPagesItNames(const std::string& file, std::uint64_t frames)
{
    SparseLogOfZeroPages(file, frames, true);
}

// Makes a hole of every page of file that holds the letter filler from its
// fifth byte on (the overflow pages of values of that letter), but for its
// first block of 4 KB, which keeps the page's pointer to the next: false
// where the file system makes no holes.
inline bool PunchOverflowPages(const std::string& file, char filler)
{
    constexpr std::uint64_t Block = 4096;
    const std::string bytes = ReadBytes(file);
    const std::uint64_t pageSize = PageSizeOf(bytes);
    if (pageSize <= Block) throw std::runtime_error("the pages are no larger than a block");
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    bool punched = true;
    for (std::uint64_t at = pageSize; punched && at + pageSize <= bytes.size(); at += pageSize)
        if (bytes.find_first_not_of(filler, at + 4) >= at + Block)
            punched = ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(at + Block),
                                  static_cast<off_t>(pageSize - Block)) == 0;
    ::close(fd);
    return punched;
}
