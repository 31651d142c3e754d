/*
 * Helpers of the update check that share no state. PageUrl turns the server setting into the page
 * address. ParseKey reads a tagged value from the fetched page, Judge compares a release number
 * with OwnRelease, and ArchiveUrl checks and upgrades the archive address the page names. The
 * remaining functions build the texts of the progress, offer and error displays from localized
 * strings.
 */
#include "model/UpdatePage.h"

#include <cmath>

#include "model/String_Constants.h"
#include "platform/Text.h"

namespace UpdatePage {

namespace {

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && Text::EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

constexpr std::string_view Https = "https://";
constexpr std::string_view Http = "http://";

bool IsPlainHttp(std::string_view server)
{
    // Trimmed so that leading spaces in the setting do not hide its scheme.
    return StartsWithIgnoreCase(Text::Trim(server), Http);
}

}  // namespace

std::string ParseKey(std::string_view key, std::string_view page)
{
    // Folding only ASCII letters keeps every byte where it was.
    const std::string lowerPage = Text::FoldedCase(page);
    const std::string open = "<" + Text::FoldedCase(key) + ">";
    const std::string close = "</" + Text::FoldedCase(key) + ">";
    // Both searches run on the folded copy, and its offsets are then used to cut the value from
    // the original page, so the value keeps its case.
    const auto p = lowerPage.find(open);
    const auto q = lowerPage.find(close);
    if (p == std::string::npos || q == std::string::npos) return {};
    const auto start = p + open.size();
    // A closing tag found before the opening tag ends gives no value rather than a negative
    // length.
    if (q <= start) return {};
    return std::string(page.substr(start, q - start));
}

Outcome Judge(std::string_view updateVersion)
{
    // A blank value is told apart from a bad number: nothing came back at all.
    if (Text::Trim(updateVersion).empty()) return Outcome::ConnectionProblem;
    const auto release = Text::ToDouble(updateVersion);
    // The negated comparison also turns a NaN into NoUpdate. For example, "17" gives NoUpdate and
    // "17.5" gives NewerRelease.
    if (!release || !(*release > OwnRelease)) return Outcome::NoUpdate;
    return Outcome::NewerRelease;
}

std::string PageUrl(std::string_view server)
{
    std::string base = Text::Trim(server);
    if (base.empty()) base = DefaultServer;
    if (!StartsWithIgnoreCase(base, Https) && !StartsWithIgnoreCase(base, Http)) {
        if (base.find("://") != std::string::npos) return {};
        base.insert(0, Https);
    }
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + PagePath;
}

std::string ArchiveUrl(std::string_view named, std::string_view server)
{
    std::string url = Text::Trim(named);
    // The size checks reject a scheme with nothing after it.
    if (StartsWithIgnoreCase(url, Https) && url.size() > Https.size()) return url;
    if (StartsWithIgnoreCase(url, Http) && url.size() > Http.size()) {
        if (IsPlainHttp(server)) return url;
        return std::string(Https) + url.substr(Http.size());
    }
    return {};
}

std::string Megabytes(std::int64_t bytes)
{
    // 1048576 is 2^20. For example, 1572864 bytes gives 150 hundredths, which prints as "1.5".
    const double hundredths = std::round(static_cast<double>(bytes) * 100.0 / 1048576.0);
    // No "-0" for a total the server did not announce.
    if (hundredths == 0) return "0";
    return Text::FromDouble(hundredths / 100.0);
}

std::string ProgressText(std::int64_t received, std::int64_t total)
{
    std::string text = String_Constants::LclString_ProgressColon() + Megabytes(received) + " MB";
    // A negative total means the size is unknown, so only the amount received is shown.
    if (total < 0) return text;
    return text + "  " + String_Constants::LclString_of() + " " + Megabytes(total) + " MB";
}

std::string OfferText(std::string_view name, std::string_view appVersion, std::string_view description,
                      std::string_view lineEnding)
{
    std::string text(name);
    text += ", " + String_Constants::LclString_Version() + ": ";
    text += appVersion;
    text += lineEnding;
    text += lineEnding;
    text += description;
    return text;
}

std::string DownloadingTitle(std::string_view name)
{
    return String_Constants::LclString_Downloading() + std::string(name) + "...";
}

std::string ErrorTitle(std::int64_t code)
{
    return "Error " + Text::FromInt(code) + ": " + String_Constants::LclString_ThereWasAProblemConnecting();
}

}  // namespace UpdatePage
