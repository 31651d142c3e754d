#pragma once

#include <QString>

// Where the update check asks. The server lives in the user's settings so
// that it can be moved without a new release; without a setting it is the
// developer's server over HTTPS.
class UpdateSettings {
public:
    static constexpr const char* ServerKey = "Update/Server";

    // A host name, or a base address with "https://" or "http://".
    static QString Server();
};
