#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Replaceable.h"

namespace M_TextProcessing {

// The values of many keys of one task text, found in a single pass over it
// instead of one search from its start per key: Value(key) is exactly what
// ParseXMLKey(key, text) returns. Every redraw reads the same task texts
// again, so the parse of a text is kept and found again by the text.
class ParsedKeys {
public:
    // Kept: the parse is kept for the next reader of the same text, as the
    // renderers want; Once: a text read a single time, as a new task's, which
    // must outlive this object.
    enum class Use { Kept, Once };

    // Keys read together from many texts, as every cell of one kind of task.
    class KeySet {
    public:
        explicit KeySet(std::vector<std::string> keys);
        const std::vector<std::string>& Keys() const { return keys_; }

    private:
        friend class ParsedKeys;
        std::vector<std::string> keys_;
        std::uint64_t id_;  // no two sets share it
    };

    explicit ParsedKeys(std::string_view text, Use use = Use::Kept);
    // A view into the text: this object's own copy when kept.
    std::string_view Value(std::string_view key) const;
    // Value(keys.Keys()[i]) at i, for every key of the set. Found once per
    // text and kept with its parse, so that a redraw reads them at once;
    // valid as long as this object.
    const std::vector<std::string_view>& Values(const KeySet& keys) const;

    // Told each key asked of a text, with the text, while a test listens:
    // so a test finds which keys a renderer reads. Nobody listens in the
    // program.
    using Reading = Replaceable<ParsedKeys, void(std::string_view text, std::string_view key)>;

    class Table;

private:
    std::shared_ptr<const Table> table_;
};

}  // namespace M_TextProcessing
