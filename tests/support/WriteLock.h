// Holds a preference file's write lock from a second SQLite connection, as another process would.
#pragma once

#include <sqlite3.h>

#include <filesystem>

namespace testsupport {

class WriteLock {
public:
    explicit WriteLock(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &_db);
        // The game's own writer may be mid-commit; wait for it as another process would.
        sqlite3_busy_timeout(_db, 2000);
        _locked = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLock() {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool locked() const { return _locked; }

private:
    sqlite3* _db = nullptr;
    bool _locked = false;
};

}  // namespace testsupport
