#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A text split at every blank into words: n blanks give n + 1 words, empty
// ones among them, and an empty text none. The words are views into the
// text, which copies share: a copy costs nothing however long the text.
class TextWords {
public:
    TextWords() = default;
    explicit TextWords(std::string text);

    std::size_t size() const { return data_ ? data_->ends.size() : 0; }
    bool empty() const { return size() == 0; }
    std::string_view operator[](std::size_t i) const
    {
        return std::string_view(data_->text).substr(Start(i), End(i) - Start(i));
    }
    // Where word i starts and ends in the text.
    std::size_t Start(std::size_t i) const { return i == 0 ? 0 : data_->ends[i - 1] + 1; }
    std::size_t End(std::size_t i) const { return data_->ends[i]; }
    // The text the words i up to stop make with their blanks between them.
    std::string_view Joined(std::size_t i, std::size_t stop) const;
    // The whole text.
    std::string_view Text() const { return data_ ? std::string_view(data_->text) : std::string_view(); }

    // The same words.
    friend bool operator==(const TextWords& a, const TextWords& b);

private:
    struct Data {
        std::string text;
        // Where each word ends: at a blank, or at the end of the text.
        std::vector<std::uint32_t> ends;
    };
    std::shared_ptr<const Data> data_;
};
