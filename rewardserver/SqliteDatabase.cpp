// Statements kept prepared with bound parameters; a busy file is waited for a bounded time, not failed at once.
#include "rewardserver/SqliteDatabase.h"

#include <algorithm>
#include <memory>
#include <string>

namespace rewardserver {
namespace {

// Ends a statement's use: a kept one is reset for its next call, one made for a single call is finalized.
class InUse {
  public:
    InUse(sqlite3_stmt* statement, bool kept) : _statement(statement), _kept(kept) {}
    ~InUse() {
        if (_kept) {
            sqlite3_reset(_statement);
            sqlite3_clear_bindings(_statement);
        } else {
            sqlite3_finalize(_statement);
        }
    }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;
    sqlite3_stmt* get() const { return _statement; }

  private:
    sqlite3_stmt* _statement;
    bool _kept;
};

class SqliteSession : public SqlSession {
  public:
    SqliteSession(sqlite3* db, SqliteDatabase::Statements& statements) : _db(db), _statements(statements) {}

    SqlRows query(const std::string& sql, const SqlParams& params) override {
        InUse statement = prepare(sql);
        bind(statement.get(), params);
        SqlRows rows;
        int step;
        while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
            SqlRow row;
            const int count = sqlite3_column_count(statement.get());
            for (int column = 0; column < count; ++column) {
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), column));
                row.columns.emplace_back(text ? text : "");
            }
            rows.push_back(std::move(row));
        }
        if (step != SQLITE_DONE) fail();
        return rows;
    }

    long long execute(const std::string& sql, const SqlParams& params) override {
        query(sql, params);
        return sqlite3_changes(_db);
    }

    void lockTable(const std::string&) override {}
    void lockName(const std::string&) override {}
    const char* forUpdate() const override { return ""; }

    void run(const char* sql) {
        if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail();
    }

  private:
    [[noreturn]] void fail() const { throw SqlError(std::string("sqlite: ") + sqlite3_errmsg(_db)); }

    // Statements are kept by their text, up to a bound; SQLite prepares a kept one again itself after a schema
    // change.
    InUse prepare(const std::string& sql) {
        if (const auto it = _statements.find(sql); it != _statements.end()) return {it->second, true};
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(_db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK)
            fail();
        const bool keep = _statements.size() < SqliteDatabase::keptStatements;
        if (keep) _statements.emplace(sql, raw);
        return {raw, keep};
    }

    static void bind(sqlite3_stmt* statement, const SqlParams& params) {
        for (size_t i = 0; i < params.size(); ++i) {
            const int index = static_cast<int>(i + 1);
            if (const auto* text = std::get_if<std::string>(&params[i]))
                sqlite3_bind_text(statement, index, text->c_str(), static_cast<int>(text->size()),
                                  SQLITE_TRANSIENT);
            else if (const auto* number = std::get_if<double>(&params[i]))
                sqlite3_bind_double(statement, index, *number);
            else
                sqlite3_bind_int64(statement, index, std::get<long long>(params[i]));
        }
    }

    sqlite3* _db;
    SqliteDatabase::Statements& _statements;
};

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& file) {
    if (sqlite3_open(file.c_str(), &_db) != SQLITE_OK) {
        const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw SqlError("cannot open " + file + ": " + message);
    }
    sqlite3_busy_timeout(_db, static_cast<int>(busyWait.count()));
    sqlite3_exec(_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
}

SqliteDatabase::~SqliteDatabase() {
    for (const auto& [sql, statement] : _statements) sqlite3_finalize(statement);
    sqlite3_close(_db);
}

void SqliteDatabase::transactWithin(std::chrono::milliseconds within,
                                    const std::function<void(SqlSession&)>& work) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    std::unique_lock lock(_mutex, std::defer_lock);
    if (!_waiting.Enter()) throw SqlError("sqlite: too many requests waiting for a stalled database");
    const bool taken = lock.try_lock_for(within);
    _waiting.Leave();
    if (!taken) throw SqlError("sqlite: busy with other requests for " + std::to_string(within.count()) + " ms");
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    sqlite3_busy_timeout(_db, static_cast<int>(std::clamp(left, std::chrono::milliseconds(1), busyWait).count()));
    SqliteSession session(_db, _statements);
    session.run("BEGIN IMMEDIATE");
    try {
        work(session);
        session.run("COMMIT");
        _waiting.Progressed();
    } catch (...) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace rewardserver
