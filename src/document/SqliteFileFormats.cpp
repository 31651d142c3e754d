#include "document/SqliteFileFormats.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace SqliteFileFormats {

namespace {

// Big-endian 32-bit number at p, as SQLite writes the numbers of its files.
std::uint32_t BigEndian32(const unsigned char* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t LittleEndian32(const unsigned char* p)
{
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

bool IsPowerOfTwoWithin(std::uint32_t value, std::uint32_t least, std::uint32_t most)
{
    return value >= least && value <= most && (value & (value - 1)) == 0;
}

// The bytes of a log's header and of each frame's header.
constexpr std::int64_t LogHeaderBytes = 32;
constexpr std::int64_t FrameHeaderBytes = 24;

// The text every SQLite database file begins with, with its zero byte.
constexpr char DatabaseMagic[] = "SQLite format 3";

// Reads the first size bytes of the file open as fd into header: false
// unless the file holds them and they begin as every SQLite database does.
bool ReadDatabaseStart(int fd, unsigned char* header, std::size_t size)
{
    return size >= sizeof DatabaseMagic && ReadAt(fd, header, size, 0) &&
           std::memcmp(header, DatabaseMagic, sizeof DatabaseMagic) == 0;
}

// The checksum of a log: over pairs of 32-bit numbers, in the byte order
// its magic number names, continuing from sum.
void LogChecksum(bool bigEndian, const unsigned char* data, std::size_t size, std::array<std::uint32_t, 2>& sum)
{
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const std::uint32_t first = bigEndian ? BigEndian32(data + i) : LittleEndian32(data + i);
        const std::uint32_t second = bigEndian ? BigEndian32(data + i + 4) : LittleEndian32(data + i + 4);
        sum[0] += first + sum[1];
        sum[1] += second + sum[0];
    }
}

// Continues sum as LogChecksum does over count pairs of zeros: each pair
// adds the two sums to the first, then the first to the second, a product
// with a matrix, taken count times by squaring.
void ZerosChecksum(std::uint64_t count, std::array<std::uint32_t, 2>& sum)
{
    using Matrix = std::array<std::uint32_t, 4>;
    const auto times = [](const Matrix& a, const Matrix& b) {
        return Matrix{a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
                      a[2] * b[1] + a[3] * b[3]};
    };
    Matrix power{1, 0, 0, 1};
    for (Matrix step{1, 1, 1, 2}; count > 0; count >>= 1, step = times(step, step))
        if ((count & 1) != 0) power = times(power, step);
    sum = {power[0] * sum[0] + power[1] * sum[1], power[2] * sum[0] + power[3] * sum[1]};
}

}  // namespace

ssize_t Read(int fd, void* buffer, std::size_t size, off_t offset)
{
    const Reading::Handler& standIn = Reading::Current();
    ssize_t got = 0;
    do {
        got = standIn ? standIn(fd, buffer, size, offset) : ::pread(fd, buffer, size, offset);
    } while (got < 0 && errno == EINTR);
    return got;
}

bool ReadAt(int fd, void* buffer, std::size_t size, std::int64_t offset)
{
    auto* into = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t got = Read(fd, into, size, static_cast<off_t>(offset));
        // Every caller reads within the size it measured: only a file cut
        // short since comes up short here.
        if (got <= 0) return false;
        into += got;
        offset += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

Stretch DataWithin(int fd, std::int64_t from, std::int64_t to)
{
    Stretch data{from, to};
    if (const Seeking::Handler& standIn = Seeking::Current()) {
        data = standIn(fd, from, to);
    } else {
        const off_t start = ::lseek(fd, static_cast<off_t>(from), SEEK_DATA);
        // Only holes to the file's end; any other failure is a file system
        // that tells none.
        if (start < 0) return errno == ENXIO ? Stretch{to, to} : data;
        const off_t hole = start < to ? ::lseek(fd, start, SEEK_HOLE) : start;
        data = {start, hole < 0 ? to : hole};
    }
    data.from = std::clamp(data.from, from, to);
    data.to = data.to > data.from ? std::min(data.to, to) : to;
    return data;
}

bool ReadSparseAt(int fd, void* buffer, std::size_t size, std::int64_t offset)
{
    auto* into = static_cast<unsigned char*>(buffer);
    const std::int64_t end = offset + static_cast<std::int64_t>(size);
    for (std::int64_t at = offset; at < end;) {
        const Stretch data = DataWithin(fd, at, end);
        std::memset(into + (at - offset), 0, static_cast<std::size_t>(data.from - at));
        if (data.from >= end) break;
        if (!ReadAt(fd, into + (data.from - offset), static_cast<std::size_t>(data.to - data.from), data.from))
            return false;
        at = data.to;
    }
    return true;
}

DatabaseHeader HeaderOf(const unsigned char* bytes)
{
    DatabaseHeader read;
    if (std::memcmp(bytes, DatabaseMagic, sizeof DatabaseMagic) != 0) return read;
    const std::uint32_t size = (std::uint32_t{bytes[16]} << 8) | bytes[17];
    // SQLite takes a file of another page size for no database at all.
    read.pageSize = size == 1 ? 65536 : IsPowerOfTwoWithin(size, 512, 32768) ? size : 0;
    if (read.pageSize == 0) return read;
    read.changeCounter = BigEndian32(&bytes[24]);
    // SQLite takes the count only where the change counter matches the
    // version it was written for (an older SQLite left it as it was).
    if (std::memcmp(&bytes[24], &bytes[92], 4) == 0) read.pages = BigEndian32(&bytes[28]);
    // Bytes 18 and 19 are 2 in a file that keeps its content in a log.
    read.writeAheadLog = bytes[18] == 2 || bytes[19] == 2;
    return read;
}

DatabaseHeader ReadDatabaseHeader(int fd)
{
    std::array<unsigned char, HeaderBytes> header{};
    return ReadDatabaseStart(fd, header.data(), header.size()) ? HeaderOf(header.data()) : DatabaseHeader{};
}

bool StartsAsDatabase(int fd)
{
    std::array<unsigned char, sizeof DatabaseMagic> start{};
    return ReadDatabaseStart(fd, start.data(), start.size());
}

bool SchemaOnFirstPage(const unsigned char* page, std::size_t bytes)
{
    const DatabaseHeader header = bytes >= HeaderBytes ? HeaderOf(page) : DatabaseHeader{};
    if (header.pageSize == 0 || static_cast<std::size_t>(header.pageSize) != bytes) return false;
    // The tree's page header follows the file's: a leaf of a table's rows.
    constexpr std::size_t Tree = HeaderBytes;
    constexpr unsigned char TableLeaf = 0x0D;
    if (page[Tree] != TableLeaf) return false;
    // The most of a record a leaf keeps, less the bytes each page keeps for
    // itself (byte 20).
    const std::size_t usable = bytes - page[20];
    const std::size_t mostLocal = usable - 35;
    const std::size_t cells = (std::size_t{page[Tree + 3]} << 8) | page[Tree + 4];
    if (Tree + 8 + 2 * cells > bytes) return false;
    for (std::size_t i = 0; i < cells; ++i) {
        const std::size_t at = (std::size_t{page[Tree + 8 + 2 * i]} << 8) | page[Tree + 9 + 2 * i];
        // The record's size: a varint of at most nine bytes.
        std::uint64_t payload = 0;
        std::size_t read = at;
        for (int n = 0; n < 9; ++n, ++read) {
            if (read >= bytes) return false;
            const unsigned char byte = page[read];
            if (n == 8) {
                payload = (payload << 8) | byte;
                break;
            }
            payload = (payload << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0) break;
        }
        if (payload > mostLocal) return false;
    }
    return true;
}

std::uint64_t CountedBytes(const DatabaseHeader& header, std::int64_t fileBytes)
{
    if (header.pageSize <= 0 || fileBytes <= 0) return 0;
    // SQLite counts a page cut short by the end of the file; the header's
    // count is held to the file.
    const std::int64_t filePages = (fileBytes + header.pageSize - 1) / header.pageSize;
    const std::int64_t pages = header.pages > 0 ? std::min(header.pages, filePages) : filePages;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(header.pageSize);
}

// A journal is headers, each at a sector's start, and the records each
// counts (a page number, the page and a checksum); a header that counts
// none (0xFFFFFFFF) is followed by records up to the first SQLite takes for
// the end: page number 0 or the page a super-journal record starts with
// (DocumentFileSystem hides that record from SQLite), or a checksum that
// does not hold. SQLite stops at the first header that is not one, and
// reads nothing of a record cut off by the end of the file.
SideExtent ReadableJournal(int fd, std::int64_t size, std::int64_t databasePageSize, std::int64_t mostBytes)
{
    constexpr std::int64_t JournalHeaderBytes = 28;
    // SQLite reads the first header only where its least sector fits.
    constexpr std::int64_t LeastSector = 512;
    SideExtent extent;
    std::array<unsigned char, JournalHeaderBytes> header{};
    extent.bytes = std::min(size, JournalHeaderBytes);
    extent.copied = {{0, extent.bytes}};
    if (size < LeastSector || !ReadAt(fd, header.data(), header.size(), 0) ||
        std::memcmp(header.data(), JournalMagic, sizeof JournalMagic) != 0)
        return extent;
    // SQLite passes by a journal without its magic number, as one it
    // leaves behind (cut to nothing, or its header zeroed).
    const std::uint32_t sector = BigEndian32(&header[20]);
    std::uint32_t pageSize = BigEndian32(&header[24]);
    // A very old SQLite leaves a journal's page size at 0, for the
    // database's; where none is given, the largest is taken.
    if (pageSize == 0) pageSize = static_cast<std::uint32_t>(databasePageSize > 0 ? databasePageSize : 65536);
    // SQLite refuses a journal of such a page or sector size.
    if (!IsPowerOfTwoWithin(pageSize, 512, 65536) || !IsPowerOfTwoWithin(sector, 32, 65536)) return extent;
    // The first header sets the database's size before the transaction:
    // SQLite cuts the file to it and puts back only pages within it.
    extent.live = true;
    extent.pageSize = pageSize;
    const std::uint32_t pages = BigEndian32(&header[16]);
    extent.pages = pages;
    const std::int64_t limit = mostBytes;
    extent.allowed = limit;
    const std::int64_t record = 4 + std::int64_t{pageSize} + 4;
    // The page a super-journal record starts with: the one holding the
    // byte SQLite locks at 1 GiB.
    const std::uint32_t superJournalPage = 0x40000000u / pageSize + 1;
    std::vector<unsigned char> page(pageSize);
    std::int64_t at = 0;
    // The records read of the pages the first header names (damaged past
    // them). Reading stops past the limit, to refuse a far larger journal.
    std::int64_t recorded = 0;
    while (extent.bytes <= limit) {
        if (at > 0) {
            // SQLite reads a later header only where its sector fits.
            if (at + sector > size) break;
            // Where no header follows, SQLite stops; the bytes it read for
            // one are copied, so that it reads the same in the copy.
            if (!ReadAt(fd, header.data(), header.size(), at) ||
                std::memcmp(header.data(), JournalMagic, sizeof JournalMagic) != 0) {
                extent.bytes = std::max(extent.bytes, std::min(size, at + JournalHeaderBytes));
                extent.copied = {{0, extent.bytes}};
                break;
            }
        }
        const std::uint32_t count = BigEndian32(&header[8]);
        const std::uint32_t checksumStart = BigEndian32(&header[12]);
        // Records counted from the file's size run to the first SQLite
        // takes for the end; a sound journal's are its own, then, where an
        // earlier transaction's longer journal was kept, that journal's
        // (of another nonce: SQLite passes by those past the pages named,
        // and stops at the first within them).
        const bool uncounted = count == 0xFFFFFFFFu;
        if (!uncounted && count > pages - recorded) {
            extent.damaged = true;
            return extent;
        }
        at += sector;
        extent.bytes = std::min(size, at);
        extent.copied = {{0, extent.bytes}};
        bool ended = false;
        // Held to the limit here as well, to end sooner. Of records counted
        // from the file's size, those SQLite passes by (past the pages
        // named) are left out of the copy, where each would cost SQLite a
        // page's reading.
        for (std::uint32_t i = 0; (uncounted ? recorded < pages : i < count) && extent.bytes <= limit; ++i) {
            std::array<unsigned char, 4> number{};
            // SQLite stops at a record cut off by the end of the file.
            if (at + record > size || !ReadAt(fd, number.data(), number.size(), at)) {
                extent.bytes = size;
                if (!uncounted) extent.copied = {{0, size}};
                return extent;
            }
            const std::uint32_t pageNumber = BigEndian32(number.data());
            at += record;
            extent.bytes = at;
            if (!uncounted) extent.copied.back().to = at;
            if (pageNumber == 0 || pageNumber == superJournalPage) {
                ended = true;
                break;
            }
            if (pageNumber > pages) continue;
            ++recorded;
            std::array<unsigned char, 4> stored{};
            if (!ReadSparseAt(fd, page.data(), page.size(), at - record + 4) ||
                !ReadAt(fd, stored.data(), stored.size(), at - 4))
                return extent;
            std::uint32_t checksum = checksumStart;
            for (std::int64_t j = std::int64_t{pageSize} - 200; j > 0; j -= 200)
                checksum += page[static_cast<std::size_t>(j)];
            if (checksum != BigEndian32(stored.data())) {
                ended = true;
                break;
            }
            if (uncounted) {
                if (extent.copied.back().to == at - record) extent.copied.back().to = at;
                else extent.copied.push_back({at - record, at});
            }
        }
        // After a record taken for the end, or records counted from the
        // file's size, SQLite reads no further header.
        if (ended || uncounted) break;
        at = (at + sector - 1) / sector * sector;
    }
    return extent;
}

// A log's part SQLite takes in is its header and its frames up to the last
// that ends a transaction, among those it reads as valid (the header's
// salts, a page number, a checksum running over every frame before it): it
// stops at the first that is not.
SideExtent ReadableLog(int fd, std::int64_t size, std::int64_t mostBytes)
{
    constexpr std::uint32_t Version = 3007000;
    SideExtent extent;
    std::array<unsigned char, LogHeaderBytes> header{};
    extent.bytes = std::min(size, LogHeaderBytes);
    if (!ReadAt(fd, header.data(), header.size(), 0)) return extent;
    const std::uint32_t magic = BigEndian32(&header[0]);
    const std::uint32_t pageSize = BigEndian32(&header[8]);
    // A log of any other page size is none to SQLite (and each of its
    // frames would be read into as much memory as that size names).
    if ((magic & 0xFFFFFFFEu) != 0x377F0682u || !IsPowerOfTwoWithin(pageSize, 512, 65536)) return extent;
    const bool bigEndian = (magic & 1) != 0;
    std::array<std::uint32_t, 2> sum{};
    LogChecksum(bigEndian, header.data(), 24, sum);
    // SQLite takes nothing of a log whose header fails its checksum.
    if (sum[0] != BigEndian32(&header[24]) || sum[1] != BigEndian32(&header[28])) return extent;
    // A log of a version SQLite does not know, and longer than its header,
    // keeps SQLite from opening the database at all.
    if (BigEndian32(&header[4]) != Version) {
        extent.refused = size > LogHeaderBytes;
        return extent;
    }
    extent.pageSize = pageSize;
    const std::int64_t frame = FrameHeaderBytes + pageSize;
    const std::int64_t limit = mostBytes;
    extent.allowed = limit;
    std::vector<unsigned char> read(pageSize);
    // The page and place of every frame read, and how many of them its
    // last complete transaction ends, of what size.
    std::vector<std::pair<std::uint32_t, std::int64_t>> frames;
    std::size_t taken = 0;
    std::uint32_t lastPages = 0;
    // Reading stops past the limit, as for a journal.
    for (std::int64_t at = LogHeaderBytes; at + frame <= size && at <= limit; at += frame) {
        std::array<unsigned char, FrameHeaderBytes> head{};
        if (!ReadAt(fd, head.data(), head.size(), at)) break;
        // SQLite stops at a frame of other salts (an older log) or page 0.
        if (std::memcmp(&head[8], &header[16], 8) != 0 || BigEndian32(&head[0]) == 0) break;
        LogChecksum(bigEndian, head.data(), 8, sum);
        // The page's data, its holes zeros unread, in pairs of numbers.
        bool readAll = true;
        for (std::int64_t from = at + FrameHeaderBytes, end = at + frame; readAll && from < end;) {
            Stretch data = DataWithin(fd, from, end);
            data.from -= (data.from - from) % 8;
            data.to = std::min(end, data.to + (end - data.to) % 8);
            ZerosChecksum(static_cast<std::uint64_t>(data.from - from) / 8, sum);
            const auto bytes = static_cast<std::size_t>(data.to - data.from);
            readAll = ReadAt(fd, read.data(), bytes, data.from);
            LogChecksum(bigEndian, read.data(), bytes, sum);
            from = data.to;
        }
        if (!readAll) break;
        if (sum[0] != BigEndian32(&head[16]) || sum[1] != BigEndian32(&head[20])) break;
        frames.emplace_back(BigEndian32(&head[0]), at);
        if (const std::uint32_t pages = BigEndian32(&head[4]); pages != 0) {
            extent.bytes = at + frame;
            // SQLite takes the size the last transaction names; the file's
            // pages up to the largest copy no fewer.
            extent.pages = std::max<std::int64_t>(extent.pages, pages);
            extent.live = true;
            taken = frames.size();
            lastPages = pages;
        } else if (at + frame > limit) {
            // Whether a transaction ends further on is not looked for: the
            // frames up to here are beyond what is copied already.
            extent.bytes = at + frame;
        }
    }
    extent.copied = {{0, extent.bytes}};
    if (taken == 0) return extent;
    // SQLite reads of each page the last frame up to the last complete
    // transaction, and none past the size that names: a copy of those alone
    // as one transaction (the last frame holding its size) reads the same.
    const std::int64_t last = frames[taken - 1].second;
    frames.resize(taken);
    std::stable_sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::int64_t> kept;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i].first <= lastPages && (i + 1 == frames.size() || frames[i + 1].first != frames[i].first))
            kept.push_back(frames[i].second);
    if (kept.size() == taken) return extent;
    std::sort(kept.begin(), kept.end());
    if (kept.empty() || kept.back() != last) kept.push_back(last);
    extent.copied = {{0, LogHeaderBytes}};
    for (const std::int64_t at : kept) {
        if (extent.copied.back().to == at) extent.copied.back().to = at + frame;
        else extent.copied.push_back({at, at + frame});
    }
    extent.rechained = lastPages;
    return extent;
}

bool RechainLog(int fd, std::int64_t size, std::uint32_t pages, WriteStep write)
{
    std::array<unsigned char, LogHeaderBytes> header{};
    if (!ReadAt(fd, header.data(), header.size(), 0)) return false;
    const bool bigEndian = (BigEndian32(&header[0]) & 1) != 0;
    const std::uint32_t pageSize = BigEndian32(&header[8]);
    std::array<std::uint32_t, 2> sum{BigEndian32(&header[24]), BigEndian32(&header[28])};
    const std::int64_t frame = FrameHeaderBytes + pageSize;
    std::vector<unsigned char> read(static_cast<std::size_t>(frame));
    const auto put = [&](std::size_t at, std::uint32_t value) {
        for (std::size_t i = 0; i < 4; ++i) read[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
    };
    for (std::int64_t at = LogHeaderBytes; at + frame <= size; at += frame) {
        if (!ReadSparseAt(fd, read.data(), read.size(), at)) return false;
        put(4, at + 2 * frame > size ? pages : 0);
        LogChecksum(bigEndian, read.data(), 8, sum);
        LogChecksum(bigEndian, read.data() + FrameHeaderBytes, pageSize, sum);
        put(16, sum[0]);
        put(20, sum[1]);
        if (!write(fd, reinterpret_cast<const char*>(read.data()), FrameHeaderBytes, at)) return false;
    }
    return true;
}

}  // namespace SqliteFileFormats
