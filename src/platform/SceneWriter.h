#pragma once

#include <string>

#include "platform/Color.h"

class Object2D;

// Writes a scene as plain text, one line per shape with fixed decimals, so
// that layout tests compare drawings exactly and readably.
class SceneWriter {
public:
    static std::string Dump(const Object2D& root);

    static std::string Num(double value);    // fixed, two decimals, no "-0.00"
    static std::string Hex(Color color);     // "#RRGGBB", or "#TTRRGGBB" with transparency

    void Line(const std::string& text);
    void Indent() { depth_ += 1; }
    void Outdent() { depth_ -= 1; }
    // "border(#CCCCCC,100%,1.00) fill(#FFFFFFFF,0%)" and the transform suffix.
    static std::string Style(const Object2D& shape);
    static std::string Transform(const Object2D& shape);

    const std::string& Text() const { return text_; }

private:
    std::string text_;
    int depth_ = 0;
};
