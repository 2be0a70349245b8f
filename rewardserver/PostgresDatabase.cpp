// Statements are sent with text parameters and their answers awaited against a deadline; ?N becomes libpq's $N.
#include "rewardserver/PostgresDatabase.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <unordered_map>

namespace rewardserver {

struct PostgresDatabase::Connection {
    explicit Connection(PGconn* connection) : pg(connection) {}
    ~Connection() { PQfinish(pg); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    PGconn* pg;
    std::unordered_map<std::string, std::string> prepared;  // statement name by SQL text
};

namespace {

using Clock = PostgresDatabase::Clock;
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

std::string millisecondsText(std::chrono::milliseconds wait) {
    return std::to_string(wait.count()) + " ms";
}

// Raised for a transaction that may succeed when run again.
struct RetryableError : SqlError {
    using SqlError::SqlError;
};

// Raised when the server let a deadline pass without an answer; its connection is given up.
struct UnansweredError : SqlError {
    using SqlError::SqlError;
};

// False when `deadline` passed first.
bool waitFor(int socket, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{socket, events, 0};
        const int result = ::poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 60'000)));
        if (result > 0) return true;
        if (result < 0 && errno != EINTR) return true;  // libpq reports what is wrong with the socket
    }
}

class PostgresSession : public SqlSession {
  public:
    PostgresSession(PostgresDatabase::Connection& connection, Clock::time_point deadline,
                    std::chrono::milliseconds answerWait)
        : _connection(connection), _deadline(deadline), _answerWait(answerWait) {}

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
        PGconn* pg = _connection.pg;
        const int count = static_cast<int>(values.size());
        const std::string* name = preparedName(sql, count);
        const int sent = name ? PQsendQueryPrepared(pg, name->c_str(), count, values.data(), nullptr, nullptr, 0)
                              : PQsendQueryParams(pg, dollarParameters(sql).c_str(), count, nullptr,
                                                  values.data(), nullptr, nullptr, 0);
        if (!sent) throw SqlError(std::string("postgresql: ") + PQerrorMessage(pg));
        Result result = checked(answer());
        if (!changesNothing(sql, result.get())) _changed = true;
        return result;
    }

    // Whether a statement so far changed what the database keeps (row locks are not kept).
    bool changed() const { return _changed; }

    // False when the connection cannot be used again.
    bool rollBack() {
        if (PQstatus(_connection.pg) != CONNECTION_OK) return false;
        try {
            run("ROLLBACK", {});
            return true;
        } catch (const SqlError&) {
            return PQstatus(_connection.pg) == CONNECTION_OK && PQtransactionStatus(_connection.pg) == PQTRANS_IDLE;
        }
    }

  private:
    static bool changesNothing(const std::string& sql, PGresult* result) {
        if (sql.starts_with("SELECT") || sql.starts_with("LOCK ") || sql.starts_with("BEGIN")) return true;
        const bool rows = sql.starts_with("INSERT") || sql.starts_with("UPDATE") || sql.starts_with("DELETE");
        return rows && std::string_view(PQcmdTuples(result)) == "0";
    }

    // Statements that read or write rows are prepared once per connection; the rest (locks, transaction control,
    // schema changes) go as they are. A connection keeps at most `keptStatements`; beyond, statements go unprepared.
    static constexpr size_t keptStatements = 256;

    const std::string* preparedName(const std::string& sql, int count) {
        if (const auto it = _connection.prepared.find(sql); it != _connection.prepared.end()) return &it->second;
        const bool rows = sql.starts_with("SELECT") || sql.starts_with("INSERT") || sql.starts_with("UPDATE") ||
                          sql.starts_with("DELETE");
        if (!rows || _connection.prepared.size() >= keptStatements) return nullptr;
        const std::string name = "brixel_" + std::to_string(_connection.prepared.size());
        if (!PQsendPrepare(_connection.pg, name.c_str(), dollarParameters(sql).c_str(), count, nullptr))
            throw SqlError(std::string("postgresql: ") + PQerrorMessage(_connection.pg));
        checked(answer());
        return &_connection.prepared.emplace(sql, name).first->second;
    }

    Result checked(Result result) {
        PGconn* pg = _connection.pg;
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
        const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
        const std::string message = std::string("postgresql: ") + PQerrorMessage(pg);
        // 40001 serialization failure, 40P01 deadlock, 23505 a unique key raced by another writer.
        if (state && (std::string_view(state) == "40001" || std::string_view(state) == "40P01" ||
                      std::string_view(state) == "23505"))
            throw RetryableError(message);
        throw SqlError(message);
    }

    // The first result of the statement sent; every later one is read too, so the connection is ready again.
    Result answer() {
        PGconn* pg = _connection.pg;
        const auto deadline = std::min(_deadline, Clock::now() + _answerWait);
        Result first(nullptr, &PQclear);
        for (;;) {
            while (PQisBusy(pg)) {
                if (!waitFor(PQsocket(pg), POLLIN, deadline))
                    throw UnansweredError("postgresql: the server did not answer in time");
                if (!PQconsumeInput(pg)) throw SqlError(std::string("postgresql: ") + PQerrorMessage(pg));
            }
            PGresult* next = PQgetResult(pg);
            if (!next) return first;
            if (first)
                PQclear(next);
            else
                first.reset(next);
        }
    }

    PostgresDatabase::Connection& _connection;
    Clock::time_point _deadline;
    std::chrono::milliseconds _answerWait;
    bool _changed = false;
};

}  // namespace

PostgresDatabase::PostgresDatabase(std::string uri) : _uri(std::move(uri)) {
    _idle.push_back(connect(Clock::now() + _waits.connect));  // fails now, at start, when it cannot be reached
    _open = 1;
}

PostgresDatabase::~PostgresDatabase() = default;

std::unique_ptr<PostgresDatabase::Connection> PostgresDatabase::connect(Clock::time_point deadline) const {
    // Keys are read in order: what the URI names comes last and wins. libpq's own connect_timeout does not
    // bound a connection started this way, so the deadline below does; it is set for what the server logs.
    const std::string connectSeconds =
        std::to_string(std::max<long long>(2, std::chrono::ceil<std::chrono::seconds>(_waits.connect).count()));
    const std::string options = "-c statement_timeout=" + std::to_string(_waits.statement.count()) +
                                " -c lock_timeout=" + std::to_string(_waits.lock.count()) +
                                " -c idle_in_transaction_session_timeout=" +
                                std::to_string(std::chrono::milliseconds(_waits.idleInTransaction).count());
    const char* keys[] = {"connect_timeout", "options", "dbname", nullptr};
    const char* values[] = {connectSeconds.c_str(), options.c_str(), _uri.c_str(), nullptr};
    auto connection = std::make_unique<Connection>(PQconnectStartParams(keys, values, 1));
    PGconn* pg = connection->pg;
    // libpq's message names the host and user, never the password.
    const auto refused = [pg] { return SqlError(std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(pg)); };
    if (!pg) throw SqlError("cannot connect to PostgreSQL: out of memory");
    if (PQstatus(pg) == CONNECTION_BAD) throw refused();
    for (PostgresPollingStatusType step = PGRES_POLLING_WRITING; step != PGRES_POLLING_OK;) {
        if (step == PGRES_POLLING_FAILED) throw refused();
        if (!waitFor(PQsocket(pg), step == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline))
            throw UnansweredError("cannot connect to PostgreSQL: no answer within " + millisecondsText(_waits.connect));
        step = PQconnectPoll(pg);
    }
    PQsetNoticeProcessor(
        pg, [](void*, const char*) {}, nullptr);
    return connection;
}

std::unique_ptr<PostgresDatabase::Connection> PostgresDatabase::take(Clock::time_point deadline, bool& probing) {
    std::unique_lock lock(_mutex);
    const auto freeBy = std::min(deadline, Clock::now() + _waits.freeConnection);
    for (;;) {
        if (_unanswered && !probing) {
            if (_probing || Clock::now() - _triedAt < _waits.retryUnanswered)
                throw SqlError("postgresql: the database is not answering");
            _probing = probing = true;
            _triedAt = Clock::now();
        }
        if (!_idle.empty()) {
            auto connection = std::move(_idle.back());
            _idle.pop_back();
            return connection;
        }
        if (_open < poolSize) {
            ++_open;
            lock.unlock();
            try {
                return connect(std::min(deadline, Clock::now() + _waits.connect));
            } catch (const UnansweredError&) {
                give(nullptr, probing, false);
                throw;
            } catch (...) {
                give(nullptr, probing, true);
                throw;
            }
        }
        if (!_waiting.Enter()) throw SqlError("postgresql: too many requests waiting for a stalled database");
        const bool late = _returned.wait_until(lock, freeBy) == std::cv_status::timeout && Clock::now() >= freeBy;
        _waiting.Leave();
        if (late)
            throw SqlError("postgresql: no connection came free within " + millisecondsText(_waits.freeConnection));
    }
}

void PostgresDatabase::give(std::unique_ptr<Connection> connection, bool probing, bool answered) {
    std::unique_lock lock(_mutex);
    if (probing) _probing = false;
    _unanswered = !answered;
    if (!answered) _triedAt = Clock::now();
    if (connection && PQstatus(connection->pg) == CONNECTION_OK) {
        _idle.push_back(std::move(connection));
    } else if (_open > 0) {
        --_open;
    }
    lock.unlock();
    // Requests waiting for a connection give up at once when the server stopped answering.
    if (answered)
        _returned.notify_one();
    else
        _returned.notify_all();
}

void PostgresDatabase::transact(const std::function<void(SqlSession&)>& work) {
    run(Clock::time_point::max(), "BEGIN", work);
}

void PostgresDatabase::transactWithin(std::chrono::milliseconds within,
                                      const std::function<void(SqlSession&)>& work) {
    run(Clock::now() + within, "BEGIN", work);
}

void PostgresDatabase::read(const std::function<void(SqlSession&)>& work) {
    run(Clock::time_point::max(), "BEGIN READ ONLY", work);
}

void PostgresDatabase::run(Clock::time_point deadline, const char* begin,
                           const std::function<void(SqlSession&)>& work) {
    for (int attempt = 1;; ++attempt) {
        bool probing = false;
        auto connection = take(deadline, probing);
        PostgresSession session(*connection, deadline, _waits.answer);
        try {
            session.run(begin, {});
            work(session);
            // A transaction that only read and locked rows loses nothing when its commit is not waited onto disk;
            // most redeems that are refused are such, and they took row locks, which would make them wait.
            if (!session.changed()) session.run("SET LOCAL synchronous_commit TO off", {});
            session.run("COMMIT", {});
            _waiting.Progressed();
            give(std::move(connection), probing, true);
            return;
        } catch (const RetryableError&) {
            if (!session.rollBack()) connection.reset();
            give(std::move(connection), probing, true);
            if (attempt == 5) throw;
        } catch (const UnansweredError&) {
            give(nullptr, probing, false);
            throw;
        } catch (...) {
            if (!session.rollBack()) connection.reset();
            give(std::move(connection), probing, true);
            throw;
        }
    }
}

}  // namespace rewardserver
