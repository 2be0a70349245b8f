// Secrets compared as SHA-256 digests with CRYPTO_memcmp: neither length nor content leaks timing.
#include "rewardserver/ConsoleAuth.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <stdexcept>

namespace rewardserver {

ConsoleAuth::ConsoleAuth(std::string token, Now now) : _token(std::move(token)), _now(std::move(now)) {}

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

bool ConsoleAuth::TokenMatches(std::string_view candidate) const {
    return !_token.empty() && SameSecret(candidate, _token);
}

ConsoleAuth::SignIn ConsoleAuth::TrySignIn(const std::string& address, std::string_view token,
                                           Session& session) {
    const auto now = _now();
    std::lock_guard lock(_mutex);
    auto& failures = _failures[address];
    std::erase_if(failures, [&](Clock::time_point at) { return now - at > signInWindow; });
    if (failures.size() >= static_cast<size_t>(signInAttempts)) return SignIn::limited;
    if (!TokenMatches(token)) {
        failures.push_back(now);
        return SignIn::wrong;
    }
    std::erase_if(_sessions, [&](const auto& entry) { return entry.second.expires <= now; });
    session = {RandomToken(), RandomToken(), now + sessionLifetime};
    _sessions[session.id] = session;
    return SignIn::ok;
}

std::optional<ConsoleAuth::Session> ConsoleAuth::SessionOf(const std::string& id) {
    std::lock_guard lock(_mutex);
    const auto it = _sessions.find(id);
    if (it == _sessions.end()) return std::nullopt;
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
