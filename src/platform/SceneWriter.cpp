#include "platform/SceneWriter.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/CurveShape.h"
#include "platform/FigureShape.h"
#include "platform/Group2D.h"
#include "platform/OvalShape.h"
#include "platform/RectShape.h"
#include "platform/StringShape.h"

std::string SceneWriter::Dump(const Object2D& root)
{
    SceneWriter writer;
    root.Dump(writer);
    return writer.text_;
}

std::string SceneWriter::Num(double value)
{
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Beyond 1e15 a double has no hundredths left to round, and scaling it
    // could overflow.
    double rounded = std::abs(value) < 1e15 ? std::round(value * 100.0) / 100.0 : value;
    if (rounded == 0) rounded = 0;  // no "-0.00"
    // Room for the largest double written out in full: a sign, 309 digits,
    // the point and two decimals.
    char buffer[320];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 2);
    if (result.ec != std::errc()) return "?";
    return std::string(buffer, result.ptr);
}

std::string SceneWriter::Hex(Color color)
{
    static const char* digits = "0123456789ABCDEF";
    const int count = (color >> 24) != 0 ? 8 : 6;
    std::string text = "#";
    for (int i = count - 1; i >= 0; --i) text += digits[(color >> (i * 4)) & 0xF];
    return text;
}

void SceneWriter::Line(const std::string& text)
{
    text_.append(static_cast<std::size_t>(depth_) * 2, ' ');
    text_ += text;
    text_ += '\n';
}

std::string SceneWriter::Style(const Object2D& s)
{
    return "border(" + Hex(s.BorderColor) + "," + Num(s.BorderOpacity) + "%," + Num(s.BorderWidth) +
           ") fill(" + Hex(s.FillColor) + "," + Num(s.FillOpacity) + "%)";
}

std::string SceneWriter::Transform(const Object2D& s)
{
    std::string text;
    if (s.Rotation != 0) text += " rot(" + Num(s.Rotation) + ")";
    if (s.Scale != 1) text += " scale(" + Num(s.Scale) + ")";
    return text;
}

void Group2D::Dump(SceneWriter& out) const
{
    out.Line("group at(" + SceneWriter::Num(X) + "," + SceneWriter::Num(Y) + ")" + SceneWriter::Transform(*this));
    out.Indent();
    for (const auto& item : items_)
        if (item) item->Dump(out);
    out.Outdent();
}

void RectShape::Dump(SceneWriter& out) const
{
    out.Line("rect c(" + SceneWriter::Num(X) + "," + SceneWriter::Num(Y) + ") size(" + SceneWriter::Num(Width) + "x" +
             SceneWriter::Num(Height) + ") " + SceneWriter::Style(*this) + SceneWriter::Transform(*this));
}

void OvalShape::Dump(SceneWriter& out) const
{
    out.Line("oval c(" + SceneWriter::Num(X) + "," + SceneWriter::Num(Y) + ") size(" + SceneWriter::Num(Width) + "x" +
             SceneWriter::Num(Height) + ") " + SceneWriter::Style(*this) + SceneWriter::Transform(*this));
}

void StringShape::Dump(SceneWriter& out) const
{
    std::string style;
    if (Bold) style += "b";
    if (Italic) style += "i";
    if (Underline) style += "u";
    const char* align = HorizontalAlignment == Alignment::Left     ? "left"
                        : HorizontalAlignment == Alignment::Right ? "right"
                                                                   : "center";
    out.Line("text \"" + Text + "\" at(" + SceneWriter::Num(X) + "," + SceneWriter::Num(Y) + ") " + align + " font(\"" +
             TextFont + "\"," + SceneWriter::Num(TextSize) + (style.empty() ? "" : "," + style) + ") color(" +
             SceneWriter::Hex(FillColor) + "," + SceneWriter::Num(FillOpacity) + "%)" + SceneWriter::Transform(*this));
}

void CurveShape::Dump(SceneWriter& out) const
{
    std::string text = "curve (" + SceneWriter::Num(X) + "," + SceneWriter::Num(Y) + ")-(" + SceneWriter::Num(X2) + "," +
                       SceneWriter::Num(Y2) + ")";
    for (int i = 0; i < Order && i < 2; ++i)
        text += " ctrl(" + SceneWriter::Num(ControlX[i]) + "," + SceneWriter::Num(ControlY[i]) + ")";
    text += " border(" + SceneWriter::Hex(BorderColor) + "," + SceneWriter::Num(BorderOpacity) + "%," +
            SceneWriter::Num(BorderWidth) + ")";
    out.Line(text + SceneWriter::Transform(*this));
}

void FigureShape::Dump(SceneWriter& out) const
{
    std::string text = "figure at(" + SceneWriter::Num(X) + "," + SceneWriter::Num(Y) + ")";
    for (const auto& s : segments_)
        text += " (" + SceneWriter::Num(s.X1) + "," + SceneWriter::Num(s.Y1) + ")-(" + SceneWriter::Num(s.X2) + "," +
                SceneWriter::Num(s.Y2) + ")";
    out.Line(text + " " + SceneWriter::Style(*this) + SceneWriter::Transform(*this));
}
