/*
 * Checks SceneWriter::Num, which writes a double in fixed notation with two rounded decimals,
 * names nan and the infinities, and is used by Dump for shape fields. ReadBack parses a written
 * number with std::from_chars in fixed format. It yields NaN unless the whole text is one number
 * with exactly two decimals. A comparison against it therefore fails on exponent form, on cut
 * output and on a lost digit.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/Group2D.h"
#include "platform/RectShape.h"
#include "platform/SceneWriter.h"

namespace {

// The number a written text stands for; NaN when it is not one number in
// full, with two decimals.
double ReadBack(const std::string& text)
{
    const auto point = text.find('.');
    // size minus point is 3 exactly when two characters follow the point.
    if (point == std::string::npos || text.size() - point != 3) return std::nan("");
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nan("");
    return value;
}

}  // namespace

TEST(SceneWriter, WritesSmallNumbersWithTwoRoundedDecimals)
{
    EXPECT_EQ(SceneWriter::Num(0), "0.00");
    // -0.001 rounds to zero and is written without a minus sign.
    EXPECT_EQ(SceneWriter::Num(-0.001), "0.00");
    EXPECT_EQ(SceneWriter::Num(12.345), "12.35");
    EXPECT_EQ(SceneWriter::Num(-7.5), "-7.50");
    EXPECT_EQ(SceneWriter::Num(1e20), "100000000000000000000.00");
}

TEST(SceneWriter, WritesEveryNumberInFullWhateverItsSize)
{
    const double max = std::numeric_limits<double>::max();
    for (double value : {1e15, -4.5e15, 1e62, 1e63, 1e100, 1e300, -1e300, 1e307, max, -max}) {
        const std::string text = SceneWriter::Num(value);
        EXPECT_EQ(ReadBack(text), value) << text;
    }
    // The largest double has 309 digits before the point; three more hold the point and the two
    // decimals.
    EXPECT_EQ(SceneWriter::Num(max).size(), 309u + 3u);
}

TEST(SceneWriter, NamesNumbersThatAreNone)
{
    EXPECT_EQ(SceneWriter::Num(std::nan("")), "nan");
    EXPECT_EQ(SceneWriter::Num(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(SceneWriter::Num(-std::numeric_limits<double>::infinity()), "-inf");
}

TEST(SceneWriter, DumpOfAHugeShapeWritesItsNumbersInFull)
{
    Group2D group;
    auto rect = std::make_shared<RectShape>();
    rect->X = 1e300;
    rect->Width = -1e200;
    rect->Height = std::numeric_limits<double>::infinity();
    group.Append(rect);
    const std::string dump = SceneWriter::Dump(group);
    // X is read from c( up to the comma, and Width from size( up to the x.
    const auto start = dump.find("c(") + 2;
    EXPECT_EQ(ReadBack(dump.substr(start, dump.find(',', start) - start)), 1e300) << dump;
    const auto size = dump.find("size(") + 5;
    EXPECT_EQ(ReadBack(dump.substr(size, dump.find('x', size) - size)), -1e200) << dump;
    // An infinite height is written as inf right after the x that separates width and height.
    EXPECT_NE(dump.find("xinf)"), std::string::npos) << dump;
}
