#pragma once

#include <memory>
#include <string_view>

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

    explicit ParsedKeys(std::string_view text, Use use = Use::Kept);
    // A view into the text: this object's own copy when kept.
    std::string_view Value(std::string_view key) const;

    class Table;

private:
    std::shared_ptr<const Table> table_;
};

}  // namespace M_TextProcessing
