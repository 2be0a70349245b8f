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
    // sound database is moved aside and replaced by an empty one. A sound file that cannot be written
    // (read-only folder or file, full disk) is opened read-only, so what it holds is still loaded.
    // Returns null when no file can be used.
    static std::unique_ptr<PrefDatabase> open(const std::filesystem::path& file, PrefMap& values);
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
    bool prepare();
    bool load(PrefMap& values);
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
