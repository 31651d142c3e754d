#pragma once

// What a brief run of the benchmarks (tools/bench-smoke.sh) takes smaller,
// and the files a benchmark crafts, made once and kept for later runs.
//
// A brief run shows that every benchmark still builds and runs; its times
// mean nothing. So whatever would take it seconds (a document of 16 MB, a
// schema at its bound, a text of megabytes in the palette) is taken small
// there, with BriefOr, in a way that keeps the benchmark's course: a
// document refused in a full run is refused in a brief one too, and parts
// a save leaves out of one are left out of the other. A full run
// (./bench.sh) measures the sizes it always did.
//
// A crafted file is made through MadeOnce: the first run makes it, later
// runs of the same program copy it from the folder KALVON_BENCH_FILES names
// (tools/bench-smoke.sh names build/bench-files; ./bench.sh names none, and
// makes every file anew). A new benchmark calls it with a key of its own
// and its maker:
//
//     if (!MadeOnce("my document, 400 rows", [](const std::string& file) { return MakeMine(file, 400); },
//                   original)) ...
//
// and then opens or saves `original` (or copies of it), never the kept file.

#include <link.h>
#include <sqlite3.h>
#include <string.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <type_traits>

// Whether this is a brief run (KALVON_BENCH_SHORT is set).
inline bool BriefRun()
{
    static const bool brief = std::getenv("KALVON_BENCH_SHORT") != nullptr;
    return brief;
}

// brief in a brief run, else full.
template <typename T>
T BriefOr(std::type_identity_t<T> brief, T full)
{
    return BriefRun() ? brief : full;
}

namespace BenchFilesDetail {

// FNV-1a: a hash that stays the same from build to build, for file names.
inline std::string Hash(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037u;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (int shift = 60; shift >= 0; shift -= 4) hex += digits[(hash >> shift) & 0xF];
    return hex;
}

// The build id the linker gives the program (a hash of all of it), in hex;
// empty where it has none.
inline std::string BuildId()
{
    std::string id;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            // The program itself comes first; the libraries are not asked.
            auto& found = *static_cast<std::string*>(data);
            for (int i = 0; i < info->dlpi_phnum && found.empty(); ++i) {
                const ElfW(Phdr)& header = info->dlpi_phdr[i];
                if (header.p_type != PT_NOTE) continue;
                const char* at = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
                const char* const end = at + header.p_memsz;
                while (found.empty() && at + sizeof(ElfW(Nhdr)) <= end) {
                    const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
                    const char* name = at + sizeof(ElfW(Nhdr));
                    const auto* desc = reinterpret_cast<const unsigned char*>(name + ((note->n_namesz + 3) & ~3u));
                    if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && memcmp(name, "GNU", 4) == 0) {
                        static const char digits[] = "0123456789abcdef";
                        for (unsigned b = 0; b < note->n_descsz; ++b) {
                            found += digits[desc[b] >> 4];
                            found += digits[desc[b] & 0xF];
                        }
                    }
                    at = reinterpret_cast<const char*>(desc) + ((note->n_descsz + 3) & ~3u);
                }
            }
            return 1;
        },
        &id);
    return id;
}

// The folder of this program's kept files for this build and this SQLite,
// made on first use, with those of any other build of it removed; empty
// where files are not kept.
inline const std::filesystem::path& KeptFolder()
{
    static const std::filesystem::path folder = []() -> std::filesystem::path {
        const char* root = std::getenv("KALVON_BENCH_FILES");
        const std::string build = BuildId();
        if (!root || !*root || build.empty()) return {};
        std::error_code error;
        const std::filesystem::path program = std::filesystem::path(root) /
                                              std::filesystem::read_symlink("/proc/self/exe", error).filename();
        if (error) return {};
        // SQLite is a library of its own: a newer one may write other bytes.
        const std::filesystem::path kept = program / (build + "-" + Hash(sqlite3_sourceid()));
        for (const auto& entry : std::filesystem::directory_iterator(program, error))
            if (entry.path() != kept) std::filesystem::remove_all(entry.path(), error);
        std::filesystem::create_directories(kept, error);
        return error ? std::filesystem::path() : kept;
    }();
    return folder;
}

}  // namespace BenchFilesDetail

// Writes at `to` the file that make writes at the path it is given (false,
// with nothing kept, where make returns false), making it only where no
// earlier run kept it. The kept file is taken again only by the same build
// of the same program, with the same SQLite, in a run of the same kind
// (brief or full), for the same key: the program's build id changes with
// any change of its code, so a maker changed since is run again, never
// taken for its old file. The key stands for the maker and all it is
// given: each maker has a key of its own within its program, naming every
// value it takes (a document's name in its table, a size). Without
// KALVON_BENCH_FILES make writes at `to` each time. `to` is always a copy,
// so that nothing a benchmark does to it reaches the kept file, and what it
// opens or saves is what make wrote.
inline bool MadeOnce(const std::string& key, const std::function<bool(const std::string& path)>& make,
                     const std::string& to)
{
    const std::filesystem::path& folder = BenchFilesDetail::KeptFolder();
    if (folder.empty()) return make(to);
    const std::string full = key + (BriefRun() ? ", brief" : "");
    std::string name;
    for (const char c : full.substr(0, 80))
        if (isalnum(static_cast<unsigned char>(c))) name += c;
        else if (!name.empty() && name.back() != '-') name += '-';
    const std::filesystem::path kept = folder / (name + "-" + BenchFilesDetail::Hash(full));
    std::error_code error;
    if (std::filesystem::copy_file(kept, to, std::filesystem::copy_options::overwrite_existing, error)) return true;
    std::filesystem::remove(to, error);
    if (!make(to)) return false;
    // Kept under its name only once whole, so that a run stopped while it
    // copies leaves no part of it to a later one.
    const std::filesystem::path part = kept.string() + ".part" + std::to_string(getpid());
    if (std::filesystem::copy_file(to, part, std::filesystem::copy_options::overwrite_existing, error))
        std::filesystem::rename(part, kept, error);
    if (error) std::filesystem::remove(part, error);
    return true;
}
