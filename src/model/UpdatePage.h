#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Rules of the update check that need no window: reading the update page,
// judging its release number, the texts the update window shows and the
// addresses it may fetch.
namespace UpdatePage {

// The release number of this program; only a higher one is offered.
inline constexpr double OwnRelease = 17;
// Host of the update page when the setting names none.
inline constexpr const char* DefaultServer = "example.org";
inline constexpr const char* PagePath = "/autoupdate/mac/Kalvon/Kalvon.html";
inline constexpr const char* SuggestedFileName = "Kalvon.zip";

// The text between the first "<key>" and the first "</key>" of page, the
// tags found without regard to case. Empty when either tag is missing or
// the closing tag comes first.
std::string ParseKey(std::string_view key, std::string_view page);

enum class Outcome { ConnectionProblem, NoUpdate, NewerRelease };

// What a value of "UpdateVersionInfo" means: blank is no answer at all,
// anything that is not a number above OwnRelease is no update.
Outcome Judge(std::string_view updateVersion);

// The update page's address on server, which is a host (HTTPS), or a base
// address with "https://" or "http://". Empty for any other scheme.
std::string PageUrl(std::string_view server);

// The archive address the page names, fetched over HTTPS unless the server
// itself was set to plain HTTP. Empty when it is no web address.
std::string ArchiveUrl(std::string_view named, std::string_view server);

// bytes in megabytes of 2^20, rounded to the hundredth: "1", "1.5", "0".
std::string Megabytes(std::int64_t bytes);

// "Progress: 1.5 MB  of 2.5 MB"; the amount alone, "Progress: 1.5 MB",
// while the total is unknown (negative).
std::string ProgressText(std::int64_t received, std::int64_t total);

// Name, version text, an empty line and the release notes.
std::string OfferText(std::string_view name, std::string_view appVersion, std::string_view description,
                      std::string_view lineEnding);

// "Downloading " + name + "...".
std::string DownloadingTitle(std::string_view name);

// "Error " + code + ": " and the connection-problem text.
std::string ErrorTitle(std::int64_t code);

}  // namespace UpdatePage
