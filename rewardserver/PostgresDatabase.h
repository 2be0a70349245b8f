// PostgreSQL back end through libpq: a small pool of connections, each transaction on one of them.
#pragma once

#include <libpq-fe.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "rewardserver/SqlDatabase.h"

namespace rewardserver {

class PostgresDatabase : public SqlDatabase {
  public:
    static constexpr size_t poolSize = 8;

    // `uri` is a libpq connection URI; a password belongs in PGPASSWORD or a pass file, not in it.
    explicit PostgresDatabase(std::string uri);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    void transact(const std::function<void(SqlSession&)>& work) override;
    const char* kind() const override { return "postgresql"; }

  private:
    PGconn* take();
    void give(PGconn* connection);
    PGconn* connect() const;

    std::string _uri;
    std::mutex _mutex;
    std::condition_variable _returned;
    std::vector<PGconn*> _idle;
    size_t _open = 0;
};

}  // namespace rewardserver
