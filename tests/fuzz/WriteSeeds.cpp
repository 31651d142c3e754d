// Writes the seed documents into a folder, as starting inputs of open_bytes.
#include <cstdio>
#include <string>

#include "DocumentChecks.h"
#include "SeedDocuments.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    for (const auto& seed : SeedDocuments::All())
        DocumentChecks::WriteBytes(std::string(argv[1]) + "/seed-" + seed.name + ".klvn", seed.bytes);
    return 0;
}
