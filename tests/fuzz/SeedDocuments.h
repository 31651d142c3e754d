#pragma once

#include <string>
#include <vector>

// The worksheet documents that the mutations start from, as file bytes, made
// by the program's own save (and one older document from its SQL script):
// items of every kind with their tasks, on portrait and landscape pages; a
// few items; an empty worksheet; a document from before the version column.
// Built once.
namespace SeedDocuments {

struct Seed {
    std::string name;
    std::string bytes;
};

const std::vector<Seed>& All();

}  // namespace SeedDocuments
