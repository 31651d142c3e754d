#pragma once

#include <string>

#include "platform/Object2D.h"

// A line of text placed at its baseline: it starts at X when left-aligned,
// is centred on X when centred (the default). FillColor is the text colour.
class StringShape final : public Object2D {
public:
    enum class Alignment { Left, Center, Right };

    std::string Text;
    std::string TextFont;  // empty: the default font
    double TextSize = 12;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    Alignment HorizontalAlignment = Alignment::Center;

    void Dump(SceneWriter& out) const override;
};
