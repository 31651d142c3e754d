#include "document/DocumentPageCache.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "document/BoundUse.h"
#include "document/DocumentBounds.h"

namespace DocumentPageCache {

namespace {

// SQLite's own cache, below this one.
sqlite3_pcache_methods2 own{};
bool inPlace = false;
std::atomic<std::uint64_t> pagesFetched{0};
thread_local Account* opening = nullptr;
// Pages numbered past this, in pages of the least size, could lift no bound
// further: their bits are not kept.
constexpr std::uint64_t NotedPages = DocumentBounds::LargestFileBytes / 512;

// A cache: SQLite's own, and the account it belongs to, if any.
struct Cache {
    sqlite3_pcache* own = nullptr;
    Account* account = nullptr;
    int pageSize = 0;
};

Cache* CacheOf(sqlite3_pcache* cache)
{
    return reinterpret_cast<Cache*>(cache);
}

sqlite3_pcache* Create(int pageSize, int extra, int purgeable)
{
    // SQLite's cache, and this one, fail to be made only for want of memory.
    sqlite3_pcache* made = own.xCreate(pageSize, extra, purgeable);
    if (!made) return nullptr;
    auto* cache = new (std::nothrow) Cache{made, opening, pageSize};
    if (!cache) {
        own.xDestroy(made);
        return nullptr;
    }
    return reinterpret_cast<sqlite3_pcache*>(cache);
}

void Cachesize(sqlite3_pcache* cache, int pages)
{
    Cache& c = *CacheOf(cache);
    const int sized = c.account ? c.account->CachePages(c.pageSize) : 0;
    own.xCachesize(c.own, sized > 0 ? sized : pages);
}

sqlite3_pcache_page* Fetch(sqlite3_pcache* cache, unsigned key, int create)
{
    Cache& c = *CacheOf(cache);
    // A fetch of the page's content (a lookup of whether the cache holds a
    // page, which SQLite makes with create 0, is none): without a page,
    // SQLite's fetch fails for want of memory.
    if (create != 0 && c.account) {
        if (!c.account->Fetch(key, c.pageSize)) return nullptr;
        pagesFetched.fetch_add(1, std::memory_order_relaxed);
        c.account->Made(key, c.pageSize);
    }
    return own.xFetch(c.own, key, create);
}

void Destroy(sqlite3_pcache* cache)
{
    Cache* c = CacheOf(cache);
    own.xDestroy(c->own);
    delete c;
}

// Puts the cache in place: SQLite takes one only before it starts. SQLite
// keeps pages of the size a document is written in slots of memory of its
// own (DocumentBounds::Slots).
bool Put()
{
    using DocumentBounds::SlotPageBytes;
    using DocumentBounds::Slots;
    int pageHeader = 0;
    if (sqlite3_config(SQLITE_CONFIG_PCACHE_HDRSZ, &pageHeader) == SQLITE_OK) {
        const int slot = (SlotPageBytes + pageHeader + 7) / 8 * 8;
        static std::vector<std::uint64_t> slots(static_cast<std::size_t>(slot) / 8 * Slots);
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, slots.data(), slot, Slots);
    }
    if (sqlite3_config(SQLITE_CONFIG_GETPCACHE2, &own) != SQLITE_OK || !own.xCreate) return false;
    // What needs nothing of this cache goes to SQLite's own.
    static sqlite3_pcache_methods2 methods{
        .iVersion = 1,
        .pArg = own.pArg,
        .xInit = [](void* argument) { return own.xInit ? own.xInit(argument) : SQLITE_OK; },
        .xShutdown =
            [](void* argument) {
                if (own.xShutdown) own.xShutdown(argument);
            },
        .xCreate = Create,
        .xCachesize = Cachesize,
        .xPagecount = [](sqlite3_pcache* cache) { return own.xPagecount(CacheOf(cache)->own); },
        .xFetch = Fetch,
        .xUnpin = [](sqlite3_pcache* cache, sqlite3_pcache_page* page,
                     int discard) { own.xUnpin(CacheOf(cache)->own, page, discard); },
        .xRekey = [](sqlite3_pcache* cache, sqlite3_pcache_page* page, unsigned from,
                     unsigned to) { own.xRekey(CacheOf(cache)->own, page, from, to); },
        .xTruncate = [](sqlite3_pcache* cache, unsigned limit) { own.xTruncate(CacheOf(cache)->own, limit); },
        .xDestroy = Destroy,
        .xShrink = [](sqlite3_pcache* cache) { own.xShrink(CacheOf(cache)->own); }};
    return sqlite3_config(SQLITE_CONFIG_PCACHE2, &methods) == SQLITE_OK;
}

}  // namespace

bool PutInPlace()
{
    // Once: SQLite takes no second cache, and answers a second try as one
    // made after it started.
    static const bool put = Put();
    inPlace = put;
    return put;
}

bool InPlace()
{
    return inPlace;
}

Account::Account(int cachePages, std::uint64_t cacheBytes) : cachePages_(cachePages), cacheBytes_(cacheBytes) {}

Account::Account(Own) : bounded_(false) {}

Account::~Account()
{
    if (!bounded_ || fetches_ == 0) return;
    peak_.Note(fetches_, Bound());
    peak_.RecordAs(BoundUse::Bound::Fetches);
}

void Account::WatchGrowth(sqlite3* db, Fits fits)
{
    growing_ = db;
    fits_ = std::move(fits);
}

void Account::Made(std::uint64_t page, int pageSize)
{
    if (!fits_ || fits_(page * static_cast<std::uint64_t>(std::max(pageSize, 0)))) return;
    sqlite3_interrupt(growing_);
}

int Account::CachePages(int pageSize) const
{
    if (pageSize <= 0) return cachePages_;
    return static_cast<int>(std::max<std::uint64_t>(static_cast<std::uint64_t>(cachePages_),
                                                    cacheBytes_ / static_cast<std::uint64_t>(pageSize)));
}

bool Account::Note(std::uint64_t page, int pageSize)
{
    if (page >= NotedPages || dataRead_ >= DocumentBounds::LargestFileBytes) return false;
    const std::size_t word = page / 64;
    const std::uint64_t bit = std::uint64_t{1} << (page % 64);
    if (word >= read_.size()) read_.resize(std::max(word + 1, 2 * read_.size()));
    if ((read_[word] & bit) != 0) return false;
    read_[word] |= bit;
    // The share of the bound the fetches took grows until a page is read
    // for the first time: it is at its most just before.
    peak_.Note(fetches_ - 1, Bound());
    dataRead_ += static_cast<std::uint64_t>(std::max(pageSize, 0));
    ++pagesRead_;
    return true;
}

bool Account::Fetch(std::uint64_t page, int pageSize)
{
    ++fetches_;
    if (!bounded_) return true;
    if (Note(page, pageSize) && onRead_) onRead_(readContext_);
    // Once a fetch is refused, SQLite has ended the statement and the file
    // is taken for damaged (Passed): every later fetch is refused as well.
    if (passed_ || fetches_ > Bound()) {
        passed_ = true;
        return false;
    }
    return true;
}

Opening::Opening(Account* account) : before_(opening), own_(account)
{
    opening = account;
}

Opening::~Opening()
{
    // An opening that ends while one made after it lives would leave the
    // caches SQLite makes from then on to the wrong account, or to none: a
    // fault of the program's, which no file can bring about.
    if (opening != own_) {
        std::fputs("DocumentPageCache: an opening ended before one made after it\n", stderr);
        std::abort();
    }
    opening = before_;
}

Account* Current()
{
    return opening;
}

std::uint64_t PagesFetched()
{
    return pagesFetched.load(std::memory_order_relaxed);
}

}  // namespace DocumentPageCache
