// Reads the rows a damaged preference file still holds straight from its pages, whatever SQLite refuses to read.
#pragma once

#include "engine/prefs/PrefFrame.h"

#include <filesystem>
#include <vector>

namespace engine {

// Every (key, value) cell of the preference table found on a page that still parses, from the main file and
// the committed frames of its write-ahead log (a later frame of a page replaces an earlier one). A key found
// twice keeps its first reading. Pages that do not parse are skipped; nothing here trusts a length or a page
// number it has not checked against the file.
PrefMap salvagePrefPages(const std::filesystem::path& file);
// The same over a file's bytes and its log's (either may be empty).
PrefMap salvagePrefPages(const std::vector<unsigned char>& main, const std::vector<unsigned char>& wal);

}  // namespace engine
