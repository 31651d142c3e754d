/*
 * Tests the text forms in which a document stores its values. Each value kind has a writer, and a
 * reader that must read the writer's text back to the same value: booleans, numbers, colours and
 * the version. The tests also cover the SQL that creates a table from its column definitions, and
 * the one shared description of the worksheet file type. ReadNumber and ReadColor give an empty
 * result for text they refuse. ReadVersion instead falls back to 0 or to an end of the 64-bit
 * range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "document/AppFileTypes.h"
#include "document/DocumentFields.h"
#include "document/DocumentFormat.h"

using namespace DocumentFormat;

TEST(DocumentFormat, BooleansAreTheWordsTrueAndFalseReadInAnyCase)
{
    EXPECT_EQ(BooleanText(true), "True");
    EXPECT_EQ(BooleanText(false), "False");
    for (auto text : {"True", "true", "TRUE"}) EXPECT_TRUE(ReadBoolean(text)) << text;
    // Only a case variant of the whole word counts, so a leading space or "1" reads as false.
    for (auto text : {"False", "1", "", "yes", " True"}) EXPECT_FALSE(ReadBoolean(text)) << text;
}

TEST(DocumentFormat, NumbersAreTheShortestTextThatReadsBack)
{
    // Exact equality shows the round trip keeps every bit, even for values needing sixteen digits,
    // such as 559.2755905511812.
    const double values[] = {595, 841.89, -18, 0.1, 559.2755905511812, 1e-7, 123456789012.5};
    for (double value : values) {
        const auto text = NumberText(value);
        ASSERT_TRUE(ReadNumber(text)) << text;
        EXPECT_EQ(*ReadNumber(text), value) << text;
    }
    EXPECT_EQ(NumberText(595), "595");
    EXPECT_EQ(NumberText(841.89), "841.89");
    EXPECT_EQ(NumberText(-18), "-18");
    // A comma is no decimal point here. Infinity and NaN are refused, whether spelled out or
    // reached by overflow as in "1e999".
    for (auto text : {"", "abc", "nan", "inf", "1e999", "12,5"}) EXPECT_FALSE(ReadNumber(text)) << text;
    // Unlike booleans, numbers may carry spaces around them.
    EXPECT_EQ(ReadNumber(" 72 "), 72.0);
}

TEST(DocumentFormat, ColoursAreEightHexDigitsWithTheTransparencyByteFirst)
{
    struct Case {
        Color value;
        const char* text;
    };
    // In 0x80123ABC the top byte 0x80 is the transparency, so it is written first, after the "&h"
    // prefix.
    const Case cases[] = {
        {0x00CCCCCC, "&h00CCCCCC"}, {0xFFFFFFFF, "&hFFFFFFFF"}, {0, "&h00000000"}, {0x80123ABC, "&h80123ABC"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColorText(c.value), c.text);
        EXPECT_EQ(ReadColor(c.text), c.value) << c.text;
    }
    // Fewer than eight digits, lower-case digits and an upper-case "&H" are all read.
    EXPECT_EQ(ReadColor("&hcccccc"), Color{0xCCCCCC});
    EXPECT_EQ(ReadColor("&HFF"), Color{0xFF});
    // Ten digits overflow 32 bits, and a sign is refused.
    for (auto text : {"", "&h", "CCCCCC", "#CCCCCC", "&xCCCCCC", "#hCCCCCC", "&h1234567890", "&hXYZ", "&h-1"})
        EXPECT_FALSE(ReadColor(text)) << text;
}

TEST(DocumentFormat, TheVersionIsCutTowardZeroAndSaturatesBeyondItsRange)
{
    struct Case {
        std::string text;
        std::int64_t version;
    };
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    constexpr auto least = std::numeric_limits<std::int64_t>::min();
    // For example, "12.9" gives 12 and "-3.7" gives -3, cutting toward zero. "1e300" lies beyond
    // 64 bits and gives the largest value.
    const Case cases[] = {{"13", 13},
                          {"12.9", 12},
                          {"", 0},
                          {"abc", 0},
                          {"14", 14},
                          {"-3.7", -3},
                          {"1e300", most},
                          {"-1e300", least},
                          // Beyond the range of doubles, a number keeps its side.
                          {"1e400", most},
                          {"-1e400", least},
                          {"+1E400", most},
                          {" 1e99999999999 ", most},
                          // An exponent of more digits than a 64-bit number holds.
                          {"1e" + std::string(19, '9'), most},
                          {"1e-" + std::string(19, '9'), 0},
                          {std::string(400, '9'), most},
                          {"inf", most},
                          {"-infinity", least},
                          // Too small to tell from 0, and no number at all.
                          {"1e-400", 0},
                          {"-0.00000e-999", 0},
                          {"0." + std::string(400, '0') + "1e50", 0},
                          {"0e999", 0},
                          {"nan", 0},
                          {"1e400x", 0},
                          {"e400", 0}};
    for (const auto& c : cases) EXPECT_EQ(ReadVersion(c.text), c.version) << c.text;
}

TEST(DocumentFormat, TablesAreCreatedByOneStatementFromTheirColumns)
{
    const ColumnDefinition columns[] = {{"ID", "INTEGER PRIMARY KEY"}, {"DisplayOrder", "TEXT"}, {"Item", "TEXT"}};
    // Each name is joined to its type by a space, and the definitions are joined by commas.
    EXPECT_EQ(CreateTableStatement("Data", columns),
              "Create Table Data (ID INTEGER PRIMARY KEY, DisplayOrder TEXT, Item TEXT)");
    // Each setting field and each item field has exactly one column definition.
    EXPECT_EQ(DocumentFields::DocumentTableColumnDefinitions().size(), DocumentFields::SettingFields.size());
    EXPECT_EQ(DocumentFields::DataTableColumnDefinitions().size(), DocumentFields::ItemFields.size());
}

TEST(AppFileTypes, TheWorksheetDocumentTypeIsOneObjectWithItsNameExtensionAndCodes)
{
    // Asked before anything has set it up (no other test here does), it
    // sets itself up.
    const FileType& type = AppFileTypes::KalvonFileKLVN();
    EXPECT_EQ(type.Filter(), "kalvonfile/klvn (*.klvn)");
    AppFileTypes::_Initialize();
    EXPECT_EQ(type.Name, "kalvonfile/klvn");
    EXPECT_EQ(type.Extensions, ".klvn");
    EXPECT_EQ(type.MacType, "KLVN");
    EXPECT_EQ(type.MacCreator, "????");
    EXPECT_EQ(type.Filter(), "kalvonfile/klvn (*.klvn)");
    // Setting the type up again keeps the object the earlier reference points to.
    EXPECT_EQ(&AppFileTypes::KalvonFileKLVN(), &type);
}
