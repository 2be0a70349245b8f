// Statements kept prepared with bound parameters; a busy file is waited for a bounded time, not failed at once.
#include "rewardserver/SqliteDatabase.h"

#include <algorithm>
#include <functional>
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

// Runs `work` between `begin` and COMMIT, rolled back when it throws.
void inTransaction(sqlite3* db, SqliteDatabase::Statements& statements, const char* begin,
                   const std::function<void(SqlSession&)>& work) {
    SqliteSession session(db, statements);
    session.run(begin);
    try {
        work(session);
        session.run("COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

int busyMilliseconds(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp(left, std::chrono::milliseconds(1), SqliteDatabase::busyWait).count());
}

}  // namespace

SqliteDatabase::Connection::Connection(const std::string& file, int flags) {
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw SqlError("cannot open " + file + ": " + message);
    }
    sqlite3_busy_timeout(db, static_cast<int>(busyWait.count()));
}

SqliteDatabase::Connection::~Connection() {
    for (const auto& [sql, statement] : statements) sqlite3_finalize(statement);
    sqlite3_close(db);
}

SqliteDatabase::SqliteDatabase(const std::string& file)
    : _writer(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    sqlite3_exec(_writer.db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // Empty for an in-memory database, which another connection would open as a new, empty one.
    const char* path = sqlite3_db_filename(_writer.db, "main");
    _file = path ? path : "";
}

SqliteDatabase::~SqliteDatabase() = default;

// A burst of ledger writes pays one fsync instead of one each. No caller returns before the commit that holds its
// work, so nothing is answered that a crash could still lose.
void SqliteDatabase::transactWithin(std::chrono::milliseconds within,
                                    const std::function<void(SqlSession&)>& work) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    std::unique_lock lock(_mutex, std::defer_lock);
    if (!_waiting.Enter()) throw SqlError("sqlite: too many requests waiting for a stalled database");
    ++_queued;
    const bool taken = lock.try_lock_for(within);
    --_queued;
    _waiting.Leave();
    if (!taken) throw SqlError("sqlite: busy with other requests for " + std::to_string(within.count()) + " ms");
    sqlite3_busy_timeout(_writer.db, busyMilliseconds(deadline));
    SqliteSession session(_writer.db, _writer.statements);
    if (!_open) {
        session.run("BEGIN IMMEDIATE");
        _open = std::make_shared<Batch>();
    }
    const std::shared_ptr<Batch> batch = _open;
    ++batch->members;
    std::exception_ptr own;
    try {
        session.run("SAVEPOINT member");
        try {
            work(session);
            session.run("RELEASE member");
        } catch (...) {
            own = std::current_exception();
            session.run("ROLLBACK TO member");
            session.run("RELEASE member");
        }
    } catch (...) {
        // The savepoint itself failed: the open transaction cannot be trusted, so it is undone for every member.
        if (!own) own = std::current_exception();
        closeOpen(true);
    }
    if (_open == batch && commitDue(*batch)) closeOpen(false);
    lock.unlock();
    // Waited for even by a member whose work was undone, so that someone is always left to commit.
    try {
        awaitCommit(batch);
    } catch (...) {
        if (!own) throw;
    }
    if (own) std::rethrow_exception(own);
    _waiting.Progressed();
}

bool SqliteDatabase::commitDue(const Batch& batch) const {
    return _queued.load() == 0 || batch.members >= mostInOneCommit ||
           std::chrono::steady_clock::now() - batch.openedAt >= longestCommitWait;
}

void SqliteDatabase::closeOpen(bool rollBack) {
    std::string failure;
    if (rollBack)
        failure = "sqlite: a transaction sharing the commit failed";
    else if (sqlite3_exec(_writer.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        failure = std::string("sqlite: ") + sqlite3_errmsg(_writer.db);
    if (!failure.empty()) sqlite3_exec(_writer.db, "ROLLBACK", nullptr, nullptr, nullptr);
    {
        std::lock_guard done(_batchMutex);
        _open->done = true;
        _open->failure = failure;
    }
    _open = nullptr;
    _batchDone.notify_all();
}

void SqliteDatabase::awaitCommit(const std::shared_ptr<Batch>& batch) {
    std::unique_lock done(_batchMutex);
    while (!_batchDone.wait_for(done, std::chrono::milliseconds(1), [&] { return batch->done; })) {
        // The writers it was left open for may have given up waiting for the lock: then this one commits.
        done.unlock();
        {
            std::unique_lock writer(_mutex, std::try_to_lock);
            if (writer.owns_lock() && _open == batch && commitDue(*batch)) closeOpen(false);
        }
        done.lock();
    }
    if (!batch->failure.empty()) throw SqlError(batch->failure);
}

void SqliteDatabase::read(const std::function<void(SqlSession&)>& work) {
    if (_file.empty()) {
        // Only the writer sees the data; query_only still refuses a write, as a reading connection would.
        transact([&](SqlSession& session) {
            auto& sqlite = static_cast<SqliteSession&>(session);
            sqlite.run("PRAGMA query_only = ON");
            try {
                work(session);
            } catch (...) {
                sqlite.run("PRAGMA query_only = OFF");
                throw;
            }
            sqlite.run("PRAGMA query_only = OFF");
        });
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + busyWait;
    auto reader = takeReader(deadline);
    sqlite3_busy_timeout(reader->db, busyMilliseconds(deadline));
    try {
        // Deferred: the first read takes the snapshot, and no write lock is ever asked for.
        inTransaction(reader->db, reader->statements, "BEGIN", work);
    } catch (...) {
        giveReader(std::move(reader));
        throw;
    }
    _waitingReaders.Progressed();
    giveReader(std::move(reader));
}

std::unique_ptr<SqliteDatabase::Connection> SqliteDatabase::takeReader(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(_readersMutex);
    for (;;) {
        if (!_idleReaders.empty()) {
            auto reader = std::move(_idleReaders.back());
            _idleReaders.pop_back();
            return reader;
        }
        if (_openReaders < readers) {
            ++_openReaders;
            lock.unlock();
            try {
                return std::make_unique<Connection>(_file, SQLITE_OPEN_READONLY);
            } catch (...) {
                giveReader(nullptr);
                throw;
            }
        }
        if (!_waitingReaders.Enter()) throw SqlError("sqlite: too many requests waiting for a stalled database");
        const bool late = _readerReturned.wait_until(lock, deadline) == std::cv_status::timeout &&
                          std::chrono::steady_clock::now() >= deadline;
        _waitingReaders.Leave();
        if (late) throw SqlError("sqlite: no reading connection came free within " +
                                 std::to_string(busyWait.count()) + " ms");
    }
}

void SqliteDatabase::giveReader(std::unique_ptr<Connection> reader) {
    {
        std::lock_guard lock(_readersMutex);
        if (reader)
            _idleReaders.push_back(std::move(reader));
        else
            --_openReaders;
    }
    _readerReturned.notify_one();
}

}  // namespace rewardserver
