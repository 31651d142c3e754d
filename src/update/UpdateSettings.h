#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QUrl;

// Where the update check asks and what it accepts. They live in the user's
// settings so that they can change without a new release; without a
// setting the server is the developer's over HTTPS.
class UpdateSettings {
public:
    static constexpr const char* ServerKey = "Update/Server";
    static constexpr const char* ArchiveHostsKey = "Update/ArchiveHosts";
    static constexpr const char* MaxArchiveMBKey = "Update/MaxArchiveMB";
    static constexpr std::int64_t DefaultMaxArchiveMB = 512;

    // A host name, or a base address with "https://" or "http://".
    static QString Server();
    // The hosts an archive may come from: the update server's own and
    // those the setting names (separated by commas or blanks).
    static QStringList ArchiveHosts();
    // Whether url's host is one of them, compared exactly but for case.
    static bool IsArchiveHost(const QUrl& url);
    // The largest archive a download takes, in bytes; the setting counts
    // in megabytes of 2^20 bytes, and without a positive number of them
    // the bound is DefaultMaxArchiveMB.
    static std::int64_t MaxArchiveBytes();
};
