#pragma once

#include <string>

// File handling of worksheet documents: the path form in which windows hold
// and compare them, and the steps of a save that builds the new document
// beside the old one and puts it in place only when complete.
namespace DocumentFiles {

// The absolute path with "." and ".." and symbolic links resolved as far as
// it exists. Documents are held and compared in this form, exactly.
std::string Canonical(const std::string& path);
// The last component of path, as the window's title shows it.
std::string FileName(const std::string& path);

// Creates a new, empty file in target's folder under an unused name, with
// target's permissions when target exists. Empty on failure.
std::string CreateFileBeside(const std::string& target);
// Flushes the file's contents to disk.
bool Sync(const std::string& path);
// Puts source in target's place in one step (replacing any file there) and
// flushes the folder, so that target is either the old or the new file.
bool ReplaceFile(const std::string& source, const std::string& target);
// Removes the file, quietly.
void Remove(const std::string& path);

}  // namespace DocumentFiles
