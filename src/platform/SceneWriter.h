#pragma once

#include <string>

#include "platform/Color.h"

class Object2D;

// Writes a scene as plain text, one line per shape with fixed decimals, so
// that layout tests compare drawings exactly and readably.
class SceneWriter {
public:
    // Numbers with two decimals unless more are asked for.
    static std::string Dump(const Object2D& root, int decimals = 2);

    explicit SceneWriter(int decimals = 2) : decimals_(decimals) {}

    static std::string Num(double value, int decimals = 2);  // fixed, no "-0.00"
    static std::string Hex(Color color);                     // "#RRGGBB", or "#TTRRGGBB" with transparency

    // A number with this writer's decimals.
    std::string Number(double value) const { return Num(value, decimals_); }
    void Line(const std::string& text);
    void Indent() { depth_ += 1; }
    void Outdent() { depth_ -= 1; }
    // "border(#CCCCCC,100%,1.00) fill(#FFFFFFFF,0%)" and the transform suffix.
    std::string Style(const Object2D& shape) const;
    std::string Transform(const Object2D& shape) const;

    const std::string& Text() const { return text_; }

private:
    std::string text_;
    int depth_ = 0;
    int decimals_ = 2;
};
