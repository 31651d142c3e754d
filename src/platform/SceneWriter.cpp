/*
 * Turns a scene into text. Dump makes a writer, lets the root shape write itself, and returns the
 * accumulated lines. Each shape's Dump builds one line from the writer's Number, Style and
 * Transform helpers and hands it to Line. Line indents by the current depth. A group writes its
 * own line, raises the depth for its children and lowers it after them, so nesting shows as
 * indentation. Numbers pass through Num with the writer's fixed decimals, and colours through Hex.
 */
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

std::string SceneWriter::Dump(const Object2D& root, int decimals)
{
    SceneWriter writer(decimals);
    root.Dump(writer);
    return writer.text_;
}

std::string SceneWriter::Num(double value, int decimals)
{
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Beyond 1e15 a double has no hundredths left to round, and scaling it
    // could overflow; more decimals stop rounding earlier.
    const double unit = std::pow(10.0, decimals);
    // Rounds to the given decimals only while value times the scale stays below 1e17; larger
    // values are formatted unrounded. E.g. 0.125 with 2 decimals gives round(12.5)/100 = 0.13.
    double rounded = std::abs(value) * unit < 1e17 ? std::round(value * unit) / unit : value;
    // A small negative value such as -0.004 rounds to -0.0; assigning 0 drops the sign bit before
    // formatting.
    if (rounded == 0) rounded = 0;  // no "-0.00"
    // Room for the largest double written out in full: a sign, 309 digits,
    // the point and the decimals.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals);
    // A failed conversion yields "?" instead of a partial number.
    if (result.ec != std::errc()) return "?";
    return std::string(buffer, result.ptr);
}

std::string SceneWriter::Hex(Color color)
{
    static const char* digits = "0123456789ABCDEF";
    // A colour with a nonzero top byte gets all eight hex digits, others only six. Digits run from
    // the highest nibble down, so 0x00FF8000 writes "#FF8000".
    const int count = (color >> 24) != 0 ? 8 : 6;
    std::string text = "#";
    for (int i = count - 1; i >= 0; --i) text += digits[(color >> (i * 4)) & 0xF];
    return text;
}

void SceneWriter::Line(const std::string& text)
{
    // Two spaces per level of depth, so a group's children stand two columns right of the group's
    // line.
    text_.append(static_cast<std::size_t>(depth_) * 2, ' ');
    text_ += text;
    text_ += '\n';
}

std::string SceneWriter::Style(const Object2D& s) const
{
    return "border(" + Hex(s.BorderColor) + "," + Number(s.BorderOpacity) + "%," + Number(s.BorderWidth) + ") fill(" +
           Hex(s.FillColor) + "," + Number(s.FillOpacity) + "%)";
}

std::string SceneWriter::Transform(const Object2D& s) const
{
    std::string text;
    // Rotation 0 and scale 1 add nothing, so an untransformed shape's line ends with its style.
    if (s.Rotation != 0) text += " rot(" + Number(s.Rotation) + ")";
    if (s.Scale != 1) text += " scale(" + Number(s.Scale) + ")";
    return text;
}

void Group2D::Dump(SceneWriter& out) const
{
    out.Line("group at(" + out.Number(X) + "," + out.Number(Y) + ")" + out.Transform(*this));
    out.Indent();
    // Null entries among the items are skipped.
    for (const auto& item : Items())
        if (item) item->Dump(out);
    out.Outdent();
}

void RectShape::Dump(SceneWriter& out) const
{
    out.Line("rect c(" + out.Number(X) + "," + out.Number(Y) + ") size(" + out.Number(Width) + "x" +
             out.Number(Height) + ") " + out.Style(*this) + out.Transform(*this));
}

void OvalShape::Dump(SceneWriter& out) const
{
    out.Line("oval c(" + out.Number(X) + "," + out.Number(Y) + ") size(" + out.Number(Width) + "x" +
             out.Number(Height) + ") " + out.Style(*this) + out.Transform(*this));
}

void StringShape::Dump(SceneWriter& out) const
{
    std::string style;
    if (Bold) style += "b";
    if (Italic) style += "i";
    if (Underline) style += "u";
    // Any alignment other than Left or Right is written as center.
    const char* align = HorizontalAlignment == Alignment::Left    ? "left"
                        : HorizontalAlignment == Alignment::Right ? "right"
                                                                  : "center";
    // The style letters follow the size only when at least one is set, so a plain font writes just
    // the name and size with no trailing comma.
    out.Line("text \"" + Text + "\" at(" + out.Number(X) + "," + out.Number(Y) + ") " + align + " font(\"" + TextFont +
             "\"," + out.Number(TextSize) + (style.empty() ? "" : "," + style) + ") color(" +
             SceneWriter::Hex(FillColor) + "," + out.Number(FillOpacity) + "%)" + out.Transform(*this));
}

void CurveShape::Dump(SceneWriter& out) const
{
    std::string text = "curve (" + out.Number(X) + "," + out.Number(Y) + ")-(" + out.Number(X2) + "," + out.Number(Y2) +
                       ")";
    // At most two control points are written, however large Order is; Order 0 or less writes none.
    for (int i = 0; i < Order && i < 2; ++i)
        text += " ctrl(" + out.Number(ControlX[i]) + "," + out.Number(ControlY[i]) + ")";
    text += " border(" + SceneWriter::Hex(BorderColor) + "," + out.Number(BorderOpacity) + "%," +
            out.Number(BorderWidth) + ")";
    out.Line(text + out.Transform(*this));
}

void FigureShape::Dump(SceneWriter& out) const
{
    std::string text = "figure at(" + out.Number(X) + "," + out.Number(Y) + ")";
    // Each segment appends its two end points; the style and transform come after all of them.
    for (const auto& s : segments_)
        text += " (" + out.Number(s.X1) + "," + out.Number(s.Y1) + ")-(" + out.Number(s.X2) + "," + out.Number(s.Y2) +
                ")";
    out.Line(text + " " + out.Style(*this) + out.Transform(*this));
}
