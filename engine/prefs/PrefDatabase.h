// The SQLite file behind the preference store: opening (with recovery from corrupt files), loading and frame commits.
#pragma once

#include "engine/core/Log.h"
#include "engine/prefs/PrefFrame.h"

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefDatabase {
public:
    // Opens or creates the file in WAL mode and loads every row into `values`. A file that is not a
    // sound database is moved aside and replaced by an empty one. Returns null when no file can be used.
    static std::unique_ptr<PrefDatabase> open(const std::filesystem::path& file, PrefMap& values);
    ~PrefDatabase();
    PrefDatabase(const PrefDatabase&) = delete;
    PrefDatabase& operator=(const PrefDatabase&) = delete;

    // Applies the frame in one transaction; on failure nothing of it is written.
    bool write(const PrefFrame& frame);

private:
    struct Attempt;
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    explicit PrefDatabase(sqlite3* db) : _db(db) {}
    static Attempt tryOpen(const std::filesystem::path& file, PrefMap& values);
    static std::filesystem::path moveAside(const std::filesystem::path& file);
    bool prepare();
    bool load(PrefMap& values);
    bool exec(const char* sql);
    bool writeChanges(const PrefFrame& frame);
    std::string error() const;

    sqlite3* _db;
    Statement _upsert;
    Statement _erase;
    Logger _log{"PreferenceStore"};
};

}  // namespace engine
