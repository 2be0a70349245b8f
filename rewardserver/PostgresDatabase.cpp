// Statements go through PQexecParams with text parameters; ?N is rewritten to libpq's $N.
#include "rewardserver/PostgresDatabase.h"

#include <cstdio>
#include <memory>

namespace rewardserver {
namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Our statements hold no literal question marks, so every ?N is a parameter.
std::string dollarParameters(const std::string& sql) {
    std::string out = sql;
    for (char& c : out)
        if (c == '?') c = '$';
    return out;
}

std::string textOf(const SqlValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    char buffer[32];
    if (const auto* number = std::get_if<double>(&value))
        std::snprintf(buffer, sizeof buffer, "%.17g", *number);
    else
        std::snprintf(buffer, sizeof buffer, "%lld", std::get<long long>(value));
    return buffer;
}

// Raised for a transaction that may succeed when run again.
struct RetryableError : SqlError {
    using SqlError::SqlError;
};

class PostgresSession : public SqlSession {
  public:
    explicit PostgresSession(PGconn* connection) : _connection(connection) {}

    SqlRows query(const std::string& sql, const SqlParams& params) override {
        Result result = run(sql, params);
        SqlRows rows;
        const int count = PQntuples(result.get()), columns = PQnfields(result.get());
        rows.reserve(static_cast<size_t>(count));
        for (int r = 0; r < count; ++r) {
            SqlRow row;
            for (int c = 0; c < columns; ++c) row.columns.emplace_back(PQgetvalue(result.get(), r, c));
            rows.push_back(std::move(row));
        }
        return rows;
    }

    long long execute(const std::string& sql, const SqlParams& params) override {
        Result result = run(sql, params);
        return std::strtoll(PQcmdTuples(result.get()), nullptr, 10);
    }

    void lockTable(const std::string& table) override {
        run("LOCK TABLE " + table + " IN EXCLUSIVE MODE", {});
    }
    void lockName(const std::string& name) override { run("SELECT pg_advisory_xact_lock(hashtext(?1))", {name}); }
    const char* forUpdate() const override { return " FOR UPDATE"; }

    Result run(const std::string& sql, const SqlParams& params) {
        std::vector<std::string> texts;
        texts.reserve(params.size());
        for (const auto& value : params) texts.push_back(textOf(value));
        std::vector<const char*> values;
        for (const auto& text : texts) values.push_back(text.c_str());
        Result result(
            PQexecParams(_connection, dollarParameters(sql).c_str(), static_cast<int>(values.size()), nullptr,
                         values.data(), nullptr, nullptr, 0),
            &PQclear);
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
        const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
        const std::string message = std::string("postgresql: ") + PQerrorMessage(_connection);
        // 40001 serialization failure, 40P01 deadlock, 23505 a unique key raced by another writer.
        if (state && (std::string_view(state) == "40001" || std::string_view(state) == "40P01" ||
                      std::string_view(state) == "23505"))
            throw RetryableError(message);
        throw SqlError(message);
    }

  private:
    PGconn* _connection;
};

}  // namespace

PostgresDatabase::PostgresDatabase(std::string uri) : _uri(std::move(uri)) {
    _idle.push_back(connect());  // fails now, at start, when the database cannot be reached
    _open = 1;
}

PostgresDatabase::~PostgresDatabase() {
    for (PGconn* connection : _idle) PQfinish(connection);
}

PGconn* PostgresDatabase::connect() const {
    PGconn* connection = PQconnectdb(_uri.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        // libpq's message names the host and user, never the password.
        const std::string message = PQerrorMessage(connection);
        PQfinish(connection);
        throw SqlError("cannot connect to PostgreSQL: " + message);
    }
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    return connection;
}

PGconn* PostgresDatabase::take() {
    std::unique_lock lock(_mutex);
    _returned.wait(lock, [this] { return !_idle.empty() || _open < poolSize; });
    if (!_idle.empty()) {
        PGconn* connection = _idle.back();
        _idle.pop_back();
        return connection;
    }
    ++_open;
    lock.unlock();
    try {
        return connect();
    } catch (...) {
        lock.lock();
        --_open;
        _returned.notify_one();
        throw;
    }
}

void PostgresDatabase::give(PGconn* connection) {
    std::lock_guard lock(_mutex);
    if (connection && PQstatus(connection) == CONNECTION_OK) {
        _idle.push_back(connection);
    } else {
        if (connection) PQfinish(connection);
        if (_open > 0) --_open;
    }
    _returned.notify_one();
}

void PostgresDatabase::transact(const std::function<void(SqlSession&)>& work) {
    for (int attempt = 1;; ++attempt) {
        PGconn* connection = take();
        PostgresSession session(connection);
        try {
            session.run("BEGIN", {});
            work(session);
            session.run("COMMIT", {});
            give(connection);
            return;
        } catch (const RetryableError&) {
            PQclear(PQexec(connection, "ROLLBACK"));
            give(connection);
            if (attempt == 5) throw;
        } catch (...) {
            if (PQstatus(connection) == CONNECTION_OK)
                PQclear(PQexec(connection, "ROLLBACK"));
            else
                PQreset(connection);
            give(connection);
            throw;
        }
    }
}

}  // namespace rewardserver
