// The SQLite file behind the preference store: opening (with recovery from corrupt files), loading and frame commits.
#pragma once

#include "engine/core/Log.h"
#include "engine/prefs/PrefFrame.h"
#include "engine/prefs/PrefOpenOptions.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefDatabase {
public:
    // Opens or creates the file in WAL mode and loads every row into `values`. A locked file is waited for
    // up to the patience. A file that is not a sound database is moved aside and replaced by a fresh one
    // holding every value still readable from it. A sound file that cannot be written (read-only folder or
    // file, full disk) is opened read-only, so what it holds is still loaded. Returns null when no file can
    // be used; `report.unreadable` then says whether one is there, which must then be left alone.
    static std::unique_ptr<PrefDatabase> open(const std::filesystem::path& file, PrefMap& values,
                                              const PrefOpenOptions& options, PrefOpenReport& report);
    // Opens the file for writing without loading it; null (and `error` set) when it still cannot be written.
    static std::unique_ptr<PrefDatabase> openWritable(const std::filesystem::path& file, std::string& error);
    ~PrefDatabase();
    PrefDatabase(const PrefDatabase&) = delete;
    PrefDatabase& operator=(const PrefDatabase&) = delete;

    // Applies the frame in one transaction; on failure nothing of it is written and `lastError()` says why.
    bool write(const PrefFrame& frame);
    bool readOnly() const { return _readOnly; }
    const std::string& lastError() const { return _lastError; }

private:
    struct Attempt;
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    explicit PrefDatabase(sqlite3* db, bool readOnly) : _db(db), _readOnly(readOnly) {}
    static Attempt tryOpen(const std::filesystem::path& file, PrefMap* values);
    static Attempt tryOpenReadOnly(const std::filesystem::path& file, PrefMap& values);
    static std::filesystem::path moveAside(const std::filesystem::path& file);
    // Every row a damaged file still gives, through SQLite while it reads and page by page beyond; a set of
    // `keptTogether` keys that lost a member is left out whole and counted in `dropped`.
    static PrefMap salvage(const std::filesystem::path& file, const std::vector<PrefKeySet>& keptTogether,
                           std::size_t& dropped);
    bool prepare();
    bool load(PrefMap& values);
    // Adds the current row of `select` (key, value) to `values`; false for a value of no stored type.
    bool readRow(sqlite3_stmt* select, PrefMap& values);
    bool exec(const char* sql);
    int quickCheck(std::string& check);  // SQLite's code; `check` is "ok" or the first finding
    bool writeChanges(const PrefFrame& frame);
    std::string error() const;

    sqlite3* _db;
    bool _readOnly;
    std::string _lastError;
    Statement _upsert;
    Statement _erase;
    Logger _log{"PreferenceStore"};
};

}  // namespace engine
