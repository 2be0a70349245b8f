// SQLite back end: one connection, one transaction at a time; BEGIN IMMEDIATE also excludes other processes.
#pragma once

#include <sqlite3.h>

#include <mutex>

#include "rewardserver/SqlDatabase.h"

namespace rewardserver {

class SqliteDatabase : public SqlDatabase {
  public:
    explicit SqliteDatabase(const std::string& file);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void transact(const std::function<void(SqlSession&)>& work) override;
    const char* kind() const override { return "sqlite"; }

  private:
    std::mutex _mutex;  // the HTTP servers answer on several threads
    sqlite3* _db = nullptr;
};

}  // namespace rewardserver
