#pragma once

#include <QString>
#include <cstdint>

// Where the update check asks and what it accepts. They live in the user's
// settings so that they can change without a new release; without a
// setting the server is the developer's over HTTPS.
class UpdateSettings {
public:
    static constexpr const char* ServerKey = "Update/Server";
    static constexpr const char* MaxArchiveMBKey = "Update/MaxArchiveMB";
    static constexpr std::int64_t DefaultMaxArchiveMB = 512;

    // A host name, or a base address with "https://" or "http://".
    static QString Server();
    // The largest archive a download takes, in bytes; the setting counts
    // in megabytes of 2^20 bytes.
    static std::int64_t MaxArchiveBytes();
};
