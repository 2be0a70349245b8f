// The page size check and the one-time conversion of older saves.
#include "engine/prefs/PrefPageSize.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

namespace engine {
namespace {

std::string pragma(sqlite3* db, const std::string& sql) {
    std::string value;
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int, char** columns, char**) {
            if (columns[0]) *static_cast<std::string*>(out) = columns[0];
            return 0;
        },
        &value, nullptr);
    return value;
}

}  // namespace

void choosePageSize(sqlite3* db) { pragma(db, "PRAGMA page_size=" + std::to_string(kPrefPageSize)); }

void convertPageSize(sqlite3* db, const std::filesystem::path& file, const Logger& log) {
    const std::string pageSize = pragma(db, "PRAGMA page_size");
    if (pageSize.empty() || pageSize == std::to_string(kPrefPageSize)) return;
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // The limit below is three file sizes plus 1 MiB: a 1 MiB file needs 4 MiB free.
    const auto space = std::filesystem::space(file.has_parent_path() ? file.parent_path() : ".", error);
    // VACUUM writes a full copy and a rollback journal of the old file.
    if (error || space.available < 3 * size + (1 << 20)) {
        log.line("keeping ", pageSize, "-byte pages in ", file, ": no room to convert it");
        return;
    }
    if (pragma(db, "PRAGMA journal_mode=DELETE") != "delete") {
        log.line("keeping ", pageSize, "-byte pages in ", file, ": it is in use");
        pragma(db, "PRAGMA journal_mode=WAL");
        return;
    }
    const std::string sql = "PRAGMA page_size=" + std::to_string(kPrefPageSize) + "; VACUUM";
    const bool converted = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (converted)
        log.line("converted ", file, " from ", pageSize, "-byte to ", kPrefPageSize, "-byte pages");
    else
        log.line("keeping ", pageSize, "-byte pages in ", file, ": ", sqlite3_errmsg(db));
    pragma(db, "PRAGMA journal_mode=WAL");
}

}  // namespace engine
