// One write per line under a lock, so lines from several workers never interleave.
#include "rewardserver/JsonLog.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace rewardserver {
namespace {

std::atomic<bool> quiet{false};

std::string utcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

// A client can send a quarter of a megabyte in one value; the log keeps the start of it.
void capTexts(nlohmann::json& value) {
    if (value.is_string()) {
        auto& text = value.get_ref<std::string&>();
        if (text.size() <= JsonLog::maxTextBytes) return;
        size_t cut = JsonLog::maxTextBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
        text = text.substr(0, cut) + "[cut: " + std::to_string(text.size() - cut) + " more bytes]";
    } else if (value.is_structured()) {
        for (auto& element : value) capTexts(element);
    }
}

}  // namespace

void JsonLog::Write(const std::string& event, nlohmann::json fields) {
    if (quiet) return;
    nlohmann::json line = {{"time", utcNow()}, {"event", event}};
    capTexts(fields);
    if (fields.is_object()) line.update(fields);
    // Text from clients may hold invalid UTF-8; it is replaced, never allowed to stop the line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void JsonLog::SetQuiet(bool value) {
    quiet = value;
}

std::string JsonLog::Masked(const std::string& text) {
    return text.empty() ? "" : text.substr(0, 1) + "***";
}

}  // namespace rewardserver
