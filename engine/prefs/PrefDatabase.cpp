// SQLite access for the preference store; runs on the main thread while opening, on the writer thread after.
#include "engine/prefs/PrefDatabase.h"

#include "engine/prefs/PrefPageSize.h"
#include "engine/prefs/PrefSalvage.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>

namespace engine {
namespace {

// Codes that say the file's content is not a usable preference database, as opposed to the file being
// unreachable right now (locked, no permission, disk full): only the former is moved aside.
bool unusableContent(int rc) {
    // SQLite keeps the primary code in the low byte, so extended codes fall under their family:
    // SQLITE_CORRUPT_INDEX, 779, masks to 11, which is SQLITE_CORRUPT.
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:
    case SQLITE_MISMATCH:
    case SQLITE_FORMAT:
        return true;
    default:
        return false;
    }
}

// Another connection holds the file: worth waiting for, unlike a file that cannot be read or written at all.
bool heldByAnother(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

constexpr std::chrono::milliseconds kOpenRetry{100};

std::filesystem::path sibling(std::filesystem::path path, const char* suffix) { return path += suffix; }

// Committed changes may sit in the write-ahead log (or a hot journal) until the next checkpoint: a read of
// the main file alone would miss them.
bool changesBeside(const std::filesystem::path& file) {
    std::error_code ec;
    const auto wal = std::filesystem::file_size(sibling(file, "-wal"), ec);
    return (!ec && wal > 0) || std::filesystem::exists(sibling(file, "-journal"), ec);
}

// A file: URI for the path, with the characters URIs reserve escaped.
std::string fileUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const unsigned char ch : std::filesystem::absolute(file).string()) {
        // A "?" in a folder name becomes "%3F" and so cannot start the option part that the caller
        // appends.
        if (std::isalnum(ch) || std::strchr("/-._~", ch)) {
            uri += static_cast<char>(ch);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", ch);
            uri += escaped;
        }
    }
    return uri;
}

}  // namespace

// What one try to open came to. `db` is set only on success; otherwise `code` decides whether
// waiting helps and `corrupt` whether the file may be moved aside. A finding of the integrity
// check leaves `code` at SQLITE_OK, so `corrupt` alone marks it.
struct PrefDatabase::Attempt {
    std::unique_ptr<PrefDatabase> db;
    std::string error;
    bool corrupt = false;
    int code = SQLITE_OK;
};

void PrefDatabase::StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

PrefDatabase::~PrefDatabase() {
    // Statements go first: sqlite3_close refuses while one is unfinalized, and the members would
    // only be destroyed after this body.
    _upsert.reset();
    _erase.reset();
    sqlite3_close(_db);
}

std::unique_ptr<PrefDatabase> PrefDatabase::open(const std::filesystem::path& file, PrefMap& values,
                                                 const PrefOpenOptions& options, PrefOpenReport& report) {
    Logger log{"PreferenceStore"};
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);

    // Limits when a new try may start, not when the last one ends: a try begun just before it can
    // still wait out the busy timeout set in tryOpen.
    const auto deadline = std::chrono::steady_clock::now() + options.patience;
    Attempt first = tryOpen(file, &values);
    while (!first.db && heldByAnother(first.code) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kOpenRetry);
        first = tryOpen(file, &values);
    }
    if (first.db) return std::move(first.db);
    if (!first.corrupt) {
        // A file that reads soundly is never moved aside, whatever stopped it being written.
        Attempt readable = tryOpenReadOnly(file, values);
        if (readable.db) {
            log.line("cannot write ", file, " (", first.error, "); playing with the ", values.size(),
                     " keys it holds, read-only: progress is not saved until it can be written");
            return std::move(readable.db);
        }
        std::error_code ec;
        // An exists() that itself fails counts as a file being there, so one that cannot be seen
        // is not reported absent.
        report.unreadable = std::filesystem::exists(file, ec) || ec;
        if (report.unreadable)
            log.line("cannot read ", file, " (", first.error, "); playing from memory, and the file is left as it is");
        else
            log.line("cannot open ", file, " (", first.error, "); preferences stay in memory only");
        return nullptr;
    }
    // Has to come before the move, because it finds the file and its log under their original
    // names.
    PrefMap rescued = salvage(file, options.keptTogether, report.dropped);
    std::filesystem::path aside = moveAside(file);
    if (aside.empty()) {
        report.unreadable = true;
        log.line(file, " is unreadable (", first.error, ") and cannot be moved aside; preferences stay in memory only");
        return nullptr;
    }
    report.aside = aside;
    report.kept = rescued.size();
    log.line(file, " is damaged (", first.error, "); moved it to ", aside, " and kept the ", rescued.size(),
             " values still readable", report.dropped ? " (" + std::to_string(report.dropped) +
                                                            " left out with a set of keys that could not be read whole)"
                                                      : std::string());
    // The old name is free now, so this creates an empty database. It also clears `values`, which
    // is why the rescued rows stay in their own map until the end.
    Attempt second = tryOpen(file, &values);
    if (!second.db) {
        log.line("cannot create ", file, " (", second.error, "); preferences stay in memory only");
        values = std::move(rescued);
        return nullptr;
    }
    // One frame, so the rescued values land in one transaction or not at all; a failed write is
    // logged and the open still succeeds.
    PrefFrame carried;
    for (const auto& [key, value] : rescued) carried.changes.emplace(key, value);
    if (!carried.empty() && !second.db->write(carried))
        log.line("cannot write the kept values to ", file, " (", second.db->lastError(), "); they are saved with the next change");
    values = std::move(rescued);
    return std::move(second.db);
}

PrefMap PrefDatabase::salvage(const std::filesystem::path& file, const std::vector<PrefKeySet>& keptTogether,
                              std::size_t& dropped) {
    PrefMap rescued;
    // Set only when the SELECT ran to its end; any other outcome adds the page scan and the check
    // of key sets.
    bool whole = false;
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // SQLite's own reading comes first: it is the one that knows which version of a page is current.
        PrefDatabase db(raw, true);
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(raw, "SELECT key, value FROM prefs", -1, &select, nullptr) == SQLITE_OK) {
            Statement owned(select);
            int rc;
            while ((rc = sqlite3_step(select)) == SQLITE_ROW) db.readRow(select, rescued);
            whole = rc == SQLITE_DONE;
        }
    } else {
        sqlite3_close(raw);
    }
    if (whole) return rescued;
    // Fills gaps only: a key that SQLite already delivered keeps SQLite's value.
    for (auto& [key, value] : salvagePrefPages(file)) rescued.try_emplace(key, std::move(value));
    for (const PrefKeySet& set : keptTogether) {
        // A set without a `whole` function counts as incomplete and is dropped.
        if (set.whole && set.whole(rescued)) continue;
        // The map is sorted, so keys sharing a prefix stand side by side from lower_bound on, and
        // the first one without it ends the run.
        for (auto it = rescued.lower_bound(set.prefix); it != rescued.end() && it->first.starts_with(set.prefix);) {
            it = rescued.erase(it);
            ++dropped;
        }
    }
    return rescued;
}

std::unique_ptr<PrefDatabase> PrefDatabase::openWritable(const std::filesystem::path& file, std::string& error) {
    Attempt attempt = tryOpen(file, nullptr);
    if (!attempt.db) error = attempt.error;
    return std::move(attempt.db);
}

// Opens for writing in a fixed order: page size, WAL, integrity check, page conversion, table,
// rows, statements. Apart from the two page size steps, a step that fails ends the try. Only
// success hands over `db`; otherwise the connection closes on return.
PrefDatabase::Attempt PrefDatabase::tryOpen(const std::filesystem::path& file, PrefMap* values) {
    if (values) values->clear();
    Attempt attempt;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Wrapped before `rc` is looked at, since a failed open also leaves a connection to read the
    // error from and to close.
    std::unique_ptr<PrefDatabase> db(new PrefDatabase(raw, false));
    auto fail = [&](int code) {
        attempt.error = db->error();
        attempt.code = code;
        attempt.corrupt = unusableContent(code);
        // load() may have stopped halfway; its rows must not pass for the whole store.
        if (values) values->clear();
        return std::move(attempt);  // attempt is captured, not a local of the lambda
    };
    // A file that will not open at all is not judged damaged: `corrupt` stays false, so open()
    // leaves it in place.
    if (rc != SQLITE_OK) {
        attempt.error = db->error();
        attempt.code = rc;
        return attempt;
    }
    // Lets a statement wait about two seconds for a lock before it reports SQLITE_BUSY, which
    // open() then answers with further tries.
    sqlite3_busy_timeout(raw, 2000);

    // Comes before the switch to WAL, which writes the first page of a new file and so fixes its
    // page size.
    choosePageSize(raw);
    // Every statement here reads the file, so each is also a check that it is a database at all.
    rc = sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    std::string check;
    rc = db->quickCheck(check);
    if (rc != SQLITE_OK) return fail(rc);
    // The check can run without error and still report damage; SQLite has no error text for that,
    // so it is put together here.
    if (check != "ok") {
        attempt.error = "integrity check: " + check;
        attempt.corrupt = true;
        return attempt;
    }
    // Only a file that passed the check is rewritten, and a conversion that does not happen lets
    // the open go on with the old pages.
    convertPageSize(raw, file, db->_log);
    // A commit is confirmed only once it is on disk: WAL plus FULL syncs the log on every commit.
    rc = sqlite3_exec(raw,
                      "PRAGMA synchronous=FULL;"
                      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if ((values && !db->load(*values)) || !db->prepare()) return fail(sqlite3_errcode(raw));
    attempt.db = std::move(db);
    return attempt;
}

PrefDatabase::Attempt PrefDatabase::tryOpenReadOnly(const std::filesystem::path& file, PrefMap& values) {
    Attempt attempt;
    // Without write access to its folder SQLite cannot open a WAL file's index; as immutable it reads the
    // main file alone, which is the whole save only while nothing waits beside it.
    for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
        if (std::strstr(options, "immutable") && changesBeside(file)) break;
        values.clear();
        sqlite3* raw = nullptr;
        const std::string uri = fileUri(file) + options;
        const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::unique_ptr<PrefDatabase> db(new PrefDatabase(raw, true));
        std::string check;
        if (rc == SQLITE_OK && db->quickCheck(check) == SQLITE_OK && check == "ok" && db->load(values)) {
            attempt.db = std::move(db);
            return attempt;
        }
        attempt.error = db->error();
    }
    values.clear();
    return attempt;
}

int PrefDatabase::quickCheck(std::string& check) {
    return sqlite3_exec(
        _db, "PRAGMA quick_check",
        [](void* out, int, char** columns, char**) {
            auto& text = *static_cast<std::string*>(out);
            if (text.empty() && columns[0]) text = columns[0];
            return 0;
        },
        &check, nullptr);
}

std::filesystem::path PrefDatabase::moveAside(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path aside;
    // Takes the first free number, so earlier damaged files are kept: with ".corrupt-1" there,
    // this one becomes ".corrupt-2".
    for (int n = 1;; ++n) {
        aside = file;
        aside += ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(aside, ec)) break;
    }
    std::filesystem::rename(file, aside, ec);
    // The main file moves first, so on failure the log still lies beside it, and the empty path
    // tells the caller that nothing was moved.
    if (ec) return {};
    // The write-ahead log belongs to the old file: replayed onto a fresh one it would corrupt it.
    if (std::filesystem::exists(sibling(file, "-wal"), ec))
        std::filesystem::rename(sibling(file, "-wal"), sibling(aside, "-wal"), ec);
    std::filesystem::remove(sibling(file, "-shm"), ec);
    return aside;
}

bool PrefDatabase::load(PrefMap& values) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, value FROM prefs", -1, &raw, nullptr) != SQLITE_OK) return false;
    Statement select(raw);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) readRow(raw, values);
    // Any other code means the rows are incomplete; both callers then clear `values`.
    return rc == SQLITE_DONE;
}

bool PrefDatabase::readRow(sqlite3_stmt* select, PrefMap& values) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    switch (sqlite3_column_type(select, 1)) {
    case SQLITE_INTEGER: {
        sqlite3_int64 number = sqlite3_column_int64(select, 1);
        // Only what fits an int is taken: 3000000000 leaves the switch and is logged as ignored,
        // while the load goes on.
        if (number >= INT_MIN && number <= INT_MAX) {
            values.insert_or_assign(std::move(key), static_cast<int>(number));
            return true;
        }
        break;
    }
    case SQLITE_FLOAT:
        values.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(select, 1)));
        return true;
    case SQLITE_TEXT:
        values.insert_or_assign(std::move(key),
                                std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                                            static_cast<size_t>(sqlite3_column_bytes(select, 1))));
        return true;
    default:
        break;
    }
    _log.line("ignoring stored key \"", key, "\": its value is not an int, float or string");
    return false;
}

bool PrefDatabase::prepare() {
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    bool ok = sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &upsert,
                                 nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &erase, nullptr) == SQLITE_OK;
    // Taken over even when one failed to prepare, so the other is still finalized.
    _upsert.reset(upsert);
    _erase.reset(erase);
    return ok;
}

bool PrefDatabase::write(const PrefFrame& frame) {
    if (_readOnly) {
        _lastError = "the file is open read-only";
        return false;
    }
    // Takes the write lock at once, so a competing writer shows up here and not halfway through
    // the changes.
    if (!exec("BEGIN IMMEDIATE")) {
        _lastError = error();
        return false;
    }
    if (writeChanges(frame) && exec("COMMIT")) return true;
    // Read before the rollback, whose own outcome would replace it on the connection.
    _lastError = error();
    exec("ROLLBACK");
    return false;
}

bool PrefDatabase::writeChanges(const PrefFrame& frame) {
    // The clear runs first so that the frame's own values survive it.
    if (frame.clearAll && !exec("DELETE FROM prefs")) return false;
    for (const auto& [key, value] : frame.changes) {
        sqlite3_stmt* statement = value ? _upsert.get() : _erase.get();
        // SQLITE_STATIC makes SQLite use the bytes in place; they belong to `frame`, which
        // outlives the step.
        sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (value) {
            // The `value` column has no declared type, so SQLite keeps the kind bound here: int 3
            // and float 3.0 come back from readRow as int and float.
            if (const int* number = std::get_if<int>(&*value)) {
                sqlite3_bind_int(statement, 2, *number);
            } else if (const float* real = std::get_if<float>(&*value)) {
                sqlite3_bind_double(statement, 2, static_cast<double>(*real));
            } else {
                const std::string& text = std::get<std::string>(*value);
                sqlite3_bind_text64(statement, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        int rc = sqlite3_step(statement);
        // A statement has to be reset before it can be bound again; the result of the step is
        // already kept in `rc`.
        sqlite3_reset(statement);
        if (rc != SQLITE_DONE) return false;
    }
    return true;
}

bool PrefDatabase::exec(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Describes the connection's latest failure, so it has to be called before anything else runs on
// it.
std::string PrefDatabase::error() const {
    // A file-size limit fails a write as a full disk does; SQLite only names the latter.
    const int cause = sqlite3_system_errno(_db);
    if (cause == EFBIG || cause == ENOSPC) return std::string("the disk is full (") + sqlite3_errmsg(_db) + ")";
    return sqlite3_errmsg(_db);
}

}  // namespace engine
