// Secrets compared as SHA-256 digests with CRYPTO_memcmp: neither length nor content leaks timing.
#include "rewardserver/ConsoleAuth.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rewardserver {

namespace {

// Turns tokens into SHA-256 digests and decides with them who may use the console. A presented
// token is hashed and compared with each operator's digest, and on a match TrySignIn opens a
// session with two random strings, its id and its CSRF token. Wrong tokens are remembered per
// address, and TryToken turns an address away once it has too many recent ones. One mutex guards
// the session and failure maps; the operator list is set at construction and read without it.
std::string digestOf(std::string_view text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

// Gives the 32 raw bytes that 64 hex digits spell, in either case, or nullopt for another length
// or a non-hex character. Each pair makes one byte: "a7" gives 10 * 16 + 7 = 167.
std::optional<std::string> bytesOfHex(std::string_view hex) {
    if (hex.size() != 2 * SHA256_DIGEST_LENGTH) return std::nullopt;
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (char c : hex.substr(i, 2)) {
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        bytes += static_cast<char>(value);
    }
    return bytes;
}

bool isName(std::string_view name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' || c == '@';
    });
}

}  // namespace

ConsoleAuth::ConsoleAuth(Operators operators, Now now) : _operators(std::move(operators)), _now(std::move(now)) {}

ConsoleAuth::ConsoleAuth(std::string_view adminToken, Now now) : ConsoleAuth(AdminOperator(adminToken), std::move(now)) {}

ConsoleAuth::Operators ConsoleAuth::AdminOperator(std::string_view token) {
    // Without this an empty token would be stored as the digest of the empty text, and an empty
    // candidate would then match it.
    if (token.empty()) return {};
    return {{adminName, digestOf(token)}};
}

std::string ConsoleAuth::HexDigest(std::string_view token) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    // The unsigned type matters: a negative char, shifted right, would index before the start of
    // the table.
    for (unsigned char byte : digestOf(token)) {
        text += hex[byte >> 4];
        text += hex[byte & 15];
    }
    return text;
}

std::optional<ConsoleAuth::Operators> ConsoleAuth::ReadOperators(const std::string& file, const Operators& known,
                                                                 std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the operators file " + file;
        return std::nullopt;
    }
    // Starts from a copy of known, so its names count in the duplicate check and the result holds
    // both sets.
    Operators operators = known;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string name, hex, rest;
        words >> name >> hex >> rest;
        // A # starts a comment only at the first word; after the digest it lands in rest and the
        // line is refused.
        if (name.empty() || name.starts_with('#')) continue;
        const auto digest = bytesOfHex(hex);
        // The line itself is never echoed: it may hold a token pasted by mistake.
        if (!isName(name) || !digest || !rest.empty()) {
            error = file + " line " + std::to_string(number) +
                    ": expected a name (letters, digits, . _ - @) and the 64 hex digits of its token's SHA-256";
            return std::nullopt;
        }
        if (std::any_of(operators.begin(), operators.end(), [&](const Operator& o) { return o.name == name; })) {
            error = file + " line " + std::to_string(number) + ": the operator " + name + " is named twice";
            return std::nullopt;
        }
        operators.push_back({name, *digest});
    }
    return operators;
}

bool ConsoleAuth::SameSecret(std::string_view a, std::string_view b) {
    unsigned char da[SHA256_DIGEST_LENGTH], db[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(a.data()), a.size(), da);
    SHA256(reinterpret_cast<const unsigned char*>(b.data()), b.size(), db);
    return CRYPTO_memcmp(da, db, sizeof da) == 0;
}

std::string ConsoleAuth::RandomToken() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for a session");
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text += hex[byte >> 4];
        text += hex[byte & 15];
    }
    return text;
}

std::optional<std::string> ConsoleAuth::OperatorOf(std::string_view candidate) const {
    const std::string digest = digestOf(candidate);
    // A later match overwrites an earlier one, so if two operators share a token the last in the
    // list is named.
    std::optional<std::string> found;
    // Every operator is compared, so the time taken says nothing of which one (if any) matched.
    for (const Operator& op : _operators)
        if (op.digest.size() == digest.size() && CRYPTO_memcmp(digest.data(), op.digest.data(), digest.size()) == 0)
            found = op.name;
    return found;
}

ConsoleAuth::SignIn ConsoleAuth::TryToken(const std::string& address, std::string_view token,
                                          std::string& operatorName) {
    const auto now = _now();
    std::lock_guard lock(_mutex);
    auto& failures = _failures[address];
    // Only failures inside the window count, and a limited attempt adds none. With failures at 0,
    // 10, 20, 30 and 40 s, a try at 50 s is limited; at 61 s the first has lapsed, four remain and
    // the token is looked at again.
    std::erase_if(failures, [&](Clock::time_point at) { return now - at > signInWindow; });
    if (failures.size() >= static_cast<size_t>(signInAttempts)) return SignIn::limited;
    const auto name = OperatorOf(token);
    if (!name) {
        failures.push_back(now);
        return SignIn::wrong;
    }
    // The operator[] above made an entry even for an address with no failures; dropping it keeps
    // successful addresses from piling up in the map. Failures still in the window stay counted.
    if (failures.empty()) _failures.erase(address);
    operatorName = *name;
    return SignIn::ok;
}

ConsoleAuth::SignIn ConsoleAuth::TrySignIn(const std::string& address, std::string_view token,
                                           Session& session) {
    std::string name;
    // TryToken locks the mutex itself and std::mutex is not recursive, so it must return before
    // this method takes the lock.
    const SignIn result = TryToken(address, token, name);
    if (result != SignIn::ok) return result;
    const auto now = _now();
    std::lock_guard lock(_mutex);
    std::erase_if(_sessions, [&](const auto& entry) { return entry.second.expires <= now; });
    session = {RandomToken(), RandomToken(), now + sessionLifetime, name};
    _sessions[session.id] = session;
    return SignIn::ok;
}

bool ConsoleAuth::StrongEnough(std::string_view token) {
    std::string distinct(token);
    // Sorting puts equal bytes side by side so that unique can drop the repeats: 32 characters
    // drawn from only 7 letters fail.
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    return token.size() >= minTokenLength && distinct.size() >= minDistinctCharacters;
}

std::optional<ConsoleAuth::Session> ConsoleAuth::SessionOf(const std::string& id) {
    std::lock_guard lock(_mutex);
    const auto it = _sessions.find(id);
    if (it == _sessions.end()) return std::nullopt;
    // The end is fixed at sign-in; using the session does not extend it.
    if (it->second.expires <= _now()) {
        _sessions.erase(it);
        return std::nullopt;
    }
    return it->second;
}

void ConsoleAuth::End(const std::string& id) {
    std::lock_guard lock(_mutex);
    _sessions.erase(id);
}

}  // namespace rewardserver
