// PostgreSQL back end through libpq: a small pool of connections, each transaction on one of them.
#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "rewardserver/SqlDatabase.h"

namespace rewardserver {

class PostgresDatabase : public SqlDatabase {
  public:
    using Clock = std::chrono::steady_clock;

    static constexpr size_t poolSize = 8;
    // Every wait is bounded below the 5 s request deadline. The server cancels a statement or a lock wait itself;
    // the answer wait, a little longer, catches a server that answers nothing at all (stopped, or cut off).
    struct Waits {
        std::chrono::milliseconds connect{2000};
        std::chrono::milliseconds freeConnection{2000};
        std::chrono::milliseconds statement{3000};  // statement_timeout
        std::chrono::milliseconds lock{2000};       // lock_timeout
        std::chrono::milliseconds answer{4000};
        std::chrono::seconds idleInTransaction{10};  // a transaction a crashed caller left open
        // After a server left a statement unanswered, requests fail at once instead of queueing for it; one
        // request at a time, at most this often, tries it again.
        std::chrono::milliseconds retryUnanswered{1000};
    };

    // `uri` is a libpq connection URI; a password belongs in PGPASSWORD or a pass file, not in it. Settings in
    // the URI's own `options` replace the time-outs set here.
    explicit PostgresDatabase(std::string uri);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    void transact(const std::function<void(SqlSession&)>& work) override;
    void transactWithin(std::chrono::milliseconds within, const std::function<void(SqlSession&)>& work) override;
    void read(const std::function<void(SqlSession&)>& work) override;
    const char* kind() const override { return "postgresql"; }

    struct Connection;

  private:
    void run(Clock::time_point deadline, const char* begin, const std::function<void(SqlSession&)>& work);
    std::unique_ptr<Connection> take(Clock::time_point deadline, bool& probing);
    void give(std::unique_ptr<Connection> connection, bool probing, bool answered);
    std::unique_ptr<Connection> connect(Clock::time_point deadline) const;

    std::string _uri;
    Waits _waits;
    std::mutex _mutex;
    std::condition_variable _returned;
    std::vector<std::unique_ptr<Connection>> _idle;
    size_t _open = 0;
    WaitingRequests _waiting;  // for a connection to come free
    // Set while the server is taken not to answer, with the time of the last try.
    bool _unanswered = false;
    bool _probing = false;
    Clock::time_point _triedAt;
};

}  // namespace rewardserver
