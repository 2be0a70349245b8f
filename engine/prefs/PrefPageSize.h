// The smallest database pages SQLite allows, so a frame that changes one key writes about half a kilobyte
// instead of a 4 KB page (longer values spill into overflow pages, which only their own changes write).
#pragma once

#include <filesystem>

#include "engine/core/Log.h"

struct sqlite3;

namespace engine {

constexpr int kPrefPageSize = 512;

// Before anything is written to a new file: makes it use kPrefPageSize.
void choosePageSize(sqlite3* db);
// On a sound existing file with other pages: converts it once (out of WAL, VACUUM, back to WAL) when the
// disk has room for the copy; otherwise it keeps working with its own page size.
void convertPageSize(sqlite3* db, const std::filesystem::path& file, const Logger& log);

}  // namespace engine
