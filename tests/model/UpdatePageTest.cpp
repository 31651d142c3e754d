/*
 * Checks the helpers behind the update window without touching the network. ParseKey pulls a tag's
 * text out of the fetched page. Judge turns that text into an Outcome. PageUrl and ArchiveUrl
 * build addresses from a server setting. Megabytes, ProgressText and the title helpers make the
 * texts that are shown. Each test compares exact strings or outcomes. The Turkish test changes the
 * process-wide locale and LOCPATH, and puts both back before its checks run.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/UpdatePage.h"
#include "platform/Text.h"

using UpdatePage::Outcome;

// Cases cover a key spelled in another case than its tags, and the first of two matches winning.
// Blanks and line ends inside the text are kept, and bytes outside ASCII come back byte for byte.
// Each broken pair (no open tag, no close tag, close before open, empty page) gives an empty
// string.
TEST(UpdatePage, ParseKeyReadsTheFirstElementWhateverTheCase)
{
    struct Case {
        const char* key;
        const char* page;
        const char* expected;
    };
    const Case cases[] = {
        {"UpdateVersionInfo", "<html><UpdateVersionInfo>18</UpdateVersionInfo></html>", "18"},
        {"UpdateVersionInfo", "<UpdateVersionInfo>18</UpdateVersionInfo><UpdateVersionInfo>9</UpdateVersionInfo>",
         "18"},
        {"UpdateName", "<updatename>Kalvon 2</UPDATENAME>", "Kalvon 2"},
        {"UpdateDescription", "<UpdateDescription> a\r\nb </UpdateDescription>", " a\r\nb "},
        {"UpdateName",
         "<UpdateName>Gr\xC3\xB6\xC3\x9F"
         "e</UpdateName>",
         "Gr\xC3\xB6\xC3\x9F"
         "e"},
        {"UpdateURL", "<UpdateName>x</UpdateName>", ""},
        {"UpdateURL", "<UpdateURL>open only", ""},
        {"UpdateURL", "close only</UpdateURL>", ""},
        {"UpdateURL", "</UpdateURL>x<UpdateURL>", ""},
        {"UpdateURL", "", ""},
    };
    // The page is streamed on failure so the failing case can be told apart.
    for (const Case& c : cases) EXPECT_EQ(UpdatePage::ParseKey(c.key, c.page), c.expected) << c.page;
}

// A Turkish locale folds I to a dotless i, or not at all where a letter
// takes one byte: the page's keys read the same in every locale.
TEST(UpdatePage, KeysAreFoldedAlikeInATurkishLocale)
{
    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const char* turkish = nullptr;
    // The first name the C library accepts wins; the check of turkish stops further calls once one
    // has switched the locale.
    for (const char* name : {"tr_TR.UTF-8", "tr_TR.utf8", "tr_TR.ISO-8859-9", "tr_TR"})
        if (!turkish && std::setlocale(LC_ALL, name)) turkish = name;
    // Few machines have one installed; glibc's own sources make one in a
    // folder of the test's, which setlocale reads through LOCPATH.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("kalvon-locale-" + std::to_string(::getpid()));
    // Only tried where the locale sources exist; the folder is named by process id so that
    // parallel runs do not share it.
    if (!turkish && std::filesystem::exists("/usr/share/i18n/locales/tr_TR")) {
        std::filesystem::create_directories(folder);
        // localedef compiles the tr_TR source for UTF-8 into the folder; its errors are discarded
        // and only its exit status is read.
        const std::string make = "localedef -i tr_TR -f UTF-8 '" + (folder / "tr_TR.UTF-8").string() + "' 2>/dev/null";
        // The steps stop at the first one that fails; setenv must come before setlocale so that
        // the locale is looked up in the new folder.
        if (std::system(make.c_str()) == 0 && ::setenv("LOCPATH", folder.c_str(), 1) == 0 &&
            std::setlocale(LC_ALL, "tr_TR.UTF-8"))
            turkish = "tr_TR.UTF-8";
    }
    // The folder may have been made but hold nothing usable, so it is removed before skipping.
    if (!turkish) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "no Turkish locale on this machine, and none could be made";
    }
    struct Case {
        const char* key;
        const char* page;
        const char* expected;
    };
    // Tags in lower case, spelled as the keys are, and in capitals: each
    // found only where the page is folded as the key is.
    const Case cases[] = {
        {"UpdateVersionInfo", "<updateversioninfo>18</updateversioninfo>", "18"},
        {"UpdateVersionInfo", "<UpdateVersionInfo>18</UpdateVersionInfo>", "18"},
        {"UpdateVersionInfo", "<UPDATEVERSIONINFO>18</UPDATEVERSIONINFO>", "18"},
        {"updateurl", "<UPDATEURL>https://kalvon.test/k.zip</UPDATEURL>", "https://kalvon.test/k.zip"},
    };
    // Everything that depends on the locale is computed and kept first, so the locale is restored
    // before any EXPECT can stop the test.
    std::vector<std::string> parsed;
    for (const Case& c : cases) parsed.push_back(UpdatePage::ParseKey(c.key, c.page));
    // INFO holds a capital I, the letter a Turkish locale folds differently, so Text's own folding
    // is checked while that locale is still set.
    const bool folded = Text::EqualsIgnoreCase("INFO", "info") && Text::FoldedCase("INFO") == "info";
    std::setlocale(LC_ALL, before.c_str());
    ::unsetenv("LOCPATH");
    std::filesystem::remove_all(folder);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(parsed[i], cases[i].expected) << turkish << ": " << cases[i].page;
    EXPECT_TRUE(folded) << turkish;
}

// Only a number strictly above 17 is offered, and 17.5 counts; surrounding blanks are trimmed.
// Anything that is not one finite decimal number in full gives NoUpdate: a word, a suffix, a comma
// as the decimal mark, inf, nan, or 1e999, which overflows. Only an empty or all-blank text means
// a ConnectionProblem.
TEST(UpdatePage, OnlyAReleaseAboveSeventeenIsOffered)
{
    struct Case {
        const char* value;
        Outcome expected;
    };
    const Case cases[] = {
        {"18", Outcome::NewerRelease},    {"17.5", Outcome::NewerRelease},
        {"100", Outcome::NewerRelease},   {" 18 ", Outcome::NewerRelease},
        {"17", Outcome::NoUpdate},        {"16.9", Outcome::NoUpdate},
        {"0", Outcome::NoUpdate},         {"-20", Outcome::NoUpdate},
        {"eighteen", Outcome::NoUpdate},  {"18beta", Outcome::NoUpdate},
        {"17,5", Outcome::NoUpdate},      {"inf", Outcome::NoUpdate},
        {"nan", Outcome::NoUpdate},       {"1e999", Outcome::NoUpdate},
        {"", Outcome::ConnectionProblem}, {" \r\n\t", Outcome::ConnectionProblem},
    };
    for (const Case& c : cases) EXPECT_EQ(UpdatePage::Judge(c.value), c.expected) << '"' << c.value << '"';
}

TEST(UpdatePage, AddressesUseHttpsUnlessTheServerIsSetToPlainHttp)
{
    EXPECT_EQ(UpdatePage::PageUrl(""), "https://example.org/autoupdate/mac/Kalvon/Kalvon.html");
    EXPECT_EQ(UpdatePage::PageUrl("updates.example.net"),
              "https://updates.example.net/autoupdate/mac/Kalvon/Kalvon.html");
    EXPECT_EQ(UpdatePage::PageUrl("http://127.0.0.1:8080/"), "http://127.0.0.1:8080/autoupdate/mac/Kalvon/Kalvon.html");
    EXPECT_EQ(UpdatePage::PageUrl("ftp://example.org"), "");

    // An archive on the configured server is raised from http to https and trimmed of blanks,
    // unless the server setting itself is plain http.
    EXPECT_EQ(UpdatePage::ArchiveUrl("http://example.org/K.zip", "example.org"), "https://example.org/K.zip");
    EXPECT_EQ(UpdatePage::ArchiveUrl(" https://example.org/K.zip ", "example.org"), "https://example.org/K.zip");
    EXPECT_EQ(UpdatePage::ArchiveUrl("http://127.0.0.1:8080/K.zip", "http://127.0.0.1:8080"),
              "http://127.0.0.1:8080/K.zip");
    // Empty text, other schemes, a bare file name and a scheme without a host are all refused with
    // an empty string.
    for (const char* unusable : {"", "file:///etc/passwd", "K.zip", "javascript:run()", "http://"})
        EXPECT_EQ(UpdatePage::ArchiveUrl(unusable, "example.org"), "") << unusable;
}

TEST(UpdatePage, SizesAreShownInMegabytesToTheHundredth)
{
    // Bytes are divided by 1048576 and rounded to two decimals, and trailing zeros are dropped.
    // 10485 bytes is 0.00999…, shown as 0.01. 5000 bytes is 0.0047…, shown as 0. A negative size
    // shows as 0.
    const std::pair<std::int64_t, const char*> cases[] = {
        {1048576, "1"}, {1572864, "1.5"}, {2621440, "2.5"}, {5000, "0"}, {0, "0"}, {-1, "0"}, {10485, "0.01"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(UpdatePage::Megabytes(bytes), text) << bytes;
    // The two blanks before "of" are part of the expected text.
    EXPECT_EQ(UpdatePage::ProgressText(1572864, 2621440), "Progress: 1.5 MB  of 2.5 MB");
    EXPECT_EQ(UpdatePage::ProgressText(0, 0), "Progress: 0 MB  of 0 MB");
    // No length announced: there is no total to show.
    EXPECT_EQ(UpdatePage::ProgressText(1572864, -1), "Progress: 1.5 MB");
}

TEST(UpdatePage, TextsOfTheWindow)
{
    // The line ending comes once after the header and once more for a blank line, so empty parts
    // still keep that layout.
    EXPECT_EQ(UpdatePage::OfferText("Kalvon 2", "2.0", "Faster.\nNicer.", "\n"),
              "Kalvon 2, Version: 2.0\n\nFaster.\nNicer.");
    EXPECT_EQ(UpdatePage::OfferText("", "", "", "\n"), ", Version: \n\n");
    EXPECT_EQ(UpdatePage::DownloadingTitle("Kalvon 2"), "Downloading Kalvon 2...");
    EXPECT_EQ(UpdatePage::ErrorTitle(404), "Error 404: There was a problem connecting to the update server.");
}
