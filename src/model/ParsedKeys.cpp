#include "model/ParsedKeys.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <forward_list>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/M_TextProcessing.h"

namespace M_TextProcessing {

namespace {

constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();

std::uint64_t Load(const char* p, std::size_t n)
{
    std::uint64_t value = 0;
    std::memcpy(&value, p, n);
    return value;
}

// A quick hash of a tag name from its length and three pieces of it, which
// tell apart the names of a task's cells ("field_2_3_content").
std::size_t NameHash(std::string_view name)
{
    const std::size_t n = name.size();
    const char* p = name.data();
    std::uint64_t h = n * 0x9E3779B97F4A7C15ull;
    if (n >= 8) {
        h ^= Load(p, 8) * 0xC2B2AE3D27D4EB4Full;
        h = (h << 29 | h >> 35) ^ Load(p + n / 2 - 4, 8) * 0x165667B19E3779F9ull;
        h = (h << 31 | h >> 33) ^ Load(p + n - 8, 8) * 0x9E3779B185EBCA87ull;
    } else {
        h ^= Load(p, n) * 0xC2B2AE3D27D4EB4Full;
    }
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// The value between the first opening tag at `open` and the first closing
// tag at `close` of a key of `length` characters; empty when either is
// missing or the closing tag comes first.
std::string_view Between(std::string_view text, std::size_t open, std::size_t close, std::size_t length)
{
    if (open == std::string_view::npos || close == std::string_view::npos) return {};
    const auto start = open + length + 2;
    if (close < start) return {};
    return text.substr(start, close - start);
}

std::size_t Position(std::uint32_t at)
{
    return at == None ? std::string_view::npos : at;
}

}  // namespace

// One task text with, for each tag name in it, where its first "<name>" and
// its first "</name>" stand.
class ParsedKeys::Table {
public:
    // A kept table holds its own copy of the text; one read once borrows it.
    Table(std::string_view text, Use use)
        : own_(use == Use::Kept ? std::string(text) : std::string()),
          text_(use == Use::Kept ? std::string_view(own_) : text),
          use_(use)
    {
        // Texts too long for the table's positions are searched key by key.
        if (text_.size() >= None) return;
        // Room for about one name in every 20 characters, as in task texts;
        // the table grows when it needs to.
        std::size_t capacity = 8;
        while (capacity * 20 < text_.size()) capacity *= 2;
        slots_.resize(capacity);
        Scan();
        if (use != Use::Kept) return;
        // Kept tables take no more room than their names need.
        std::size_t fitting = 8;
        while (fitting < 2 * used_) fitting *= 2;
        if (fitting < slots_.size()) Rehash(fitting);
    }

    std::string_view Text() const { return text_; }

    std::size_t Bytes() const { return own_.capacity() + slots_.capacity() * sizeof(Slot) + sizeof(Table); }

    Use Kind() const { return use_; }

    // The values of a key set, found on its first ask and kept; the flag
    // tells whether this ask made them.
    std::pair<const std::vector<std::string_view>*, bool> ValuesOf(std::uint64_t set,
                                                                   const std::vector<std::string>& keys) const
    {
        for (const Memo& memo : memos_)
            if (memo.set == set) return {&memo.values, false};
        Memo& memo = memos_.emplace_front();
        memo.set = set;
        memo.values.reserve(keys.size());
        for (const std::string& key : keys) memo.values.push_back(Value(key));
        return {&memo.values, true};
    }

    std::string_view Value(std::string_view key) const
    {
        // A key that is a name of the table holds no "<" or ">"; one that
        // starts with "/" reads closing tags as its opening ones.
        if (!slots_.empty() && (key.empty() || key.front() != '/')) {
            if (const Slot* slot = Find(key))
                return Between(text_, Position(slot->opening), Position(slot->closing), key.size());
            if (key.find_first_of("<>") == std::string_view::npos) return {};
        }
        return Search(key);
    }

private:
    // A tag name, as a place in the text, with its first opening and closing
    // tags; a slot whose name length is None is empty.
    struct Slot {
        std::uint32_t nameAt = 0;
        std::uint32_t nameLength = None;
        std::uint32_t opening = None;
        std::uint32_t closing = None;
    };

    std::string_view Name(const Slot& slot) const { return text_.substr(slot.nameAt, slot.nameLength); }

    // Not a name the single pass can see: search as ParseXMLKey does.
    [[gnu::noinline]] std::string_view Search(std::string_view key) const
    {
        std::string open;
        open.reserve(key.size() + 3);
        open.append("<").append(key).append(">");
        std::string close;
        close.reserve(key.size() + 3);
        close.append("</").append(key).append(">");
        return Between(text_, text_.find(open), text_.find(close), key.size());
    }

    // Every "<name>" whose name holds no "<" or ">": the last "<" before
    // each ">" starts one. These are all the places where "<key>" or
    // "</key>" can stand for a key without those characters.
    void Scan()
    {
        const char* const text = text_.data();
        const std::size_t size = text_.size();
        const auto find = [text](char c, std::size_t from, std::size_t to) {
            const void* found = std::memchr(text + from, c, to - from);
            return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text) : to;
        };
        std::size_t i = 0;
        while (i < size) {
            std::size_t open = find('<', i, size);
            if (open == size) break;
            i = find('>', open + 1, size);
            if (i == size) break;
            for (std::size_t later; (later = find('<', open + 1, i)) != i;) open = later;
            const bool closing = text[open + 1] == '/';
            const std::size_t nameAt = open + (closing ? 2 : 1);
            Slot& slot = SlotOf(static_cast<std::uint32_t>(nameAt), static_cast<std::uint32_t>(i - nameAt));
            std::uint32_t& first = closing ? slot.closing : slot.opening;
            if (first == None) first = static_cast<std::uint32_t>(open);
            i += 1;
        }
    }

    Slot& SlotOf(std::uint32_t nameAt, std::uint32_t nameLength)
    {
        // At most half full, so that every search ends at an empty slot soon.
        if (2 * (used_ + 1) > slots_.size()) Rehash(2 * slots_.size());
        const std::string_view name = text_.substr(nameAt, nameLength);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = NameHash(name) & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.nameLength == None) {
                slot.nameAt = nameAt;
                slot.nameLength = nameLength;
                used_ += 1;
                return slot;
            }
            if (Name(slot) == name) return slot;
        }
    }

    void Rehash(std::size_t capacity)
    {
        std::vector<Slot> old(capacity);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& moved : old) {
            if (moved.nameLength == None) continue;
            std::size_t i = NameHash(Name(moved)) & mask;
            while (slots_[i].nameLength != None) i = (i + 1) & mask;
            slots_[i] = moved;
        }
    }

    const Slot* Find(std::string_view name) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = NameHash(name) & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.nameLength == None) return nullptr;
            if (Name(slot) == name) return &slot;
        }
    }

    struct Memo {
        std::uint64_t set = 0;
        std::vector<std::string_view> values;
    };

    std::string own_;
    std::string_view text_;
    Use use_;
    std::vector<Slot> slots_;  // open addressing, a power of two long
    std::size_t used_ = 0;
    // The values of each key set asked for; a list, so that each stays where it is.
    mutable std::forward_list<Memo> memos_;
};

namespace {

// The tables of the texts met lately, found by their text. Drawing runs on
// the main thread only.
class KeptTables {
public:
    std::shared_ptr<const ParsedKeys::Table> Of(std::string_view text)
    {
        // A redraw reads each text again where the last one read it: the
        // table found for that place, if it holds the same text, saves
        // hashing the whole text.
        const auto recent = byPlace_.find(text.data());
        if (recent != byPlace_.end() && recent->second->Text() == text) return recent->second;
        std::shared_ptr<const ParsedKeys::Table> table;
        if (const auto kept = tables_.find(text); kept != tables_.end()) {
            table = kept->second;
        } else {
            table = std::make_shared<const ParsedKeys::Table>(text, ParsedKeys::Use::Kept);
            const std::size_t bytes = table->Bytes() + sizeof(*table) + 64;
            if (bytes > MaxBytes) return table;
            // Enough for the texts of a few full worksheets; past it, start afresh.
            if (bytes_ + bytes > MaxBytes) Clear();
            bytes_ += bytes;
            tables_.emplace(table->Text(), table);
        }
        // Places of texts long gone pile up as texts change; forget them
        // all once they outnumber the tables by far.
        if (byPlace_.size() >= 4 * tables_.size() + 1024) byPlace_.clear();
        byPlace_.insert_or_assign(text.data(), table);
        return table;
    }

    // Room taken later by a kept table, as by the values it keeps.
    void Charge(std::size_t bytes)
    {
        bytes_ += bytes;
        if (bytes_ > MaxBytes) Clear();
    }

private:
    static constexpr std::size_t MaxBytes = 16u << 20;

    void Clear()
    {
        tables_.clear();
        byPlace_.clear();
        bytes_ = 0;
    }

    std::unordered_map<std::string_view, std::shared_ptr<const ParsedKeys::Table>> tables_;
    // Only kept tables are found by place, so that clearing the kept ones
    // frees them all.
    std::unordered_map<const char*, std::shared_ptr<const ParsedKeys::Table>> byPlace_;
    std::size_t bytes_ = 0;
};

KeptTables& Kept()
{
    static KeptTables kept;
    return kept;
}

}  // namespace

ParsedKeys::ParsedKeys(std::string_view text, Use use)
    : table_(use == Use::Kept ? Kept().Of(text) : std::make_shared<const Table>(text, use))
{
}

std::string_view ParsedKeys::Value(std::string_view key) const
{
    if (const Reading::Handler& listener = Reading::Current()) listener(table_->Text(), key);
    return table_->Value(key);
}

ParsedKeys::KeySet::KeySet(std::vector<std::string> keys) : keys_(std::move(keys))
{
    static std::atomic<std::uint64_t> made{0};
    id_ = made.fetch_add(1) + 1;
}

const std::vector<std::string_view>& ParsedKeys::Values(const KeySet& keys) const
{
    if (const Reading::Handler& listener = Reading::Current())
        for (const std::string& key : keys.keys_) listener(table_->Text(), key);
    const auto [values, made] = table_->ValuesOf(keys.id_, keys.keys_);
    if (made && table_->Kind() == Use::Kept)
        Kept().Charge(values->capacity() * sizeof(std::string_view) + sizeof(std::vector<std::string_view>) + 32);
    return *values;
}

}  // namespace M_TextProcessing
