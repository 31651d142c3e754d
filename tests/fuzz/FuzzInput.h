#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Reads choices from the fuzzer's bytes, front to back. Once the bytes run
// out every read gives zero or the empty text, so any input decodes.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return pos_ >= size_; }

    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    // A number from 0 to count - 1.
    std::size_t Pick(std::size_t count)
    {
        if (count <= 1) return 0;
        std::uint32_t value = Byte();
        if (count > 256) value = value << 8 | Byte();
        return value % count;
    }

    template <typename T, std::size_t N>
    const T& PickFrom(const T (&items)[N])
    {
        return items[Pick(N)];
    }

    bool Flag() { return Byte() & 1; }

    std::uint64_t Bits64()
    {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) value = value << 8 | Byte();
        return value;
    }

    double Double()
    {
        const std::uint64_t bits = Bits64();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // Up to maxLength bytes, the length read first.
    std::string Bytes(std::size_t maxLength)
    {
        const std::size_t length = Pick(maxLength + 1);
        const std::size_t available = pos_ < size_ ? size_ - pos_ : 0;
        const std::size_t n = length < available ? length : available;
        std::string text(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};
