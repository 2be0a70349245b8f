// Local service stand-ins; every continuation is posted to the main thread's next scheduler pass.
#include "platform/services/LocalServices.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/runtime/Engine.h"
#include "engine/web/WebClient.h"
#include "platform/device/KeptToken.h"

namespace platform {

namespace {

// Answers dependency checks, push messaging and remote configuration from local state, a file or a
// web page. In the configuration, fetch loads and parses a document into _fetched, activate merges
// that into _active, and the getters look in _active before _defaults. Fetched values therefore
// stay invisible until activate is called. Completion callbacks run later through the scheduler,
// the web client or the main-thread queue, and an empty callback is accepted.
constexpr std::uintmax_t kMaxDocumentBytes = 1 << 20;

// The match is case-sensitive, and a source with any other beginning is treated as a file path.
bool isWebSource(const std::string& source) {
    return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

// Runs on the reader thread, so it uses no members and reports failure through the error text.
std::optional<std::string> readSmallFile(const std::filesystem::path& file, std::string& error) {
    std::error_code code;
    // The error_code form does not throw for a missing file; an exception escaping the reader
    // thread would end the program.
    const auto size = std::filesystem::file_size(file, code);
    if (code) {
        error = "cannot read " + file.string() + ": " + code.message();
        return std::nullopt;
    }
    // Checked before reading, so an oversized file is not loaded. Exactly 1,048,576 bytes still
    // passes.
    if (size > kMaxDocumentBytes) {
        error = file.string() + " is larger than 1 MB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    return text.str();
}

}  // namespace

const char* toString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators. With no default case, the compiler can warn
    // when a new enumerator is not handled above.
    return "UnavailableOther";
}

void LocalDependencies::checkAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // The status is fixed when the check starts; changing _available during the delay does not
    // alter this answer.
    const DependencyStatus status = _available ? DependencyStatus::Available : DependencyStatus::UnavailableDisabled;
    _engine.scheduler().after(kCheckSeconds, [done = std::move(done), status] {
        if (done) done(status);
    }, _alive);
}

LocalPushMessaging::LocalPushMessaging(engine::Engine& engine, const std::filesystem::path& tokenFile)
    : _engine(engine), _token(keptToken(tokenFile)) {}

// Answers the caller first and then the token listener, if one is set, so each request also
// announces the token again.
void LocalPushMessaging::getToken(std::function<void(const ServiceTask&, const std::string&)> done) {
    _engine.scheduler().after(0, [this, done = std::move(done)] {
        if (done) done(ServiceTask{}, _token);
        if (_onToken) _onToken(_token);
    }, _alive);
}

void LocalPushMessaging::requestPermission(std::function<void(const ServiceTask&)> done) {
    _engine.scheduler().after(0, [done = std::move(done)] {
        if (done) done(ServiceTask{});
    }, _alive);
}

// Calls the handler directly, within this call; false means nobody was listening and the message
// is not kept.
bool LocalPushMessaging::deliver(const PushMessage& message) {
    if (!_onMessage) return false;
    _onMessage(message);
    return true;
}

LocalRemoteConfig::LocalRemoteConfig(engine::Engine& engine, std::string source)
    : _engine(engine), _source(std::move(source)) {}

LocalRemoteConfig::~LocalRemoteConfig() {
    // The join comes before any member is destroyed. An answer the reader has already posted then
    // finds _alive expired and leaves this object alone.
    if (_reader.joinable()) _reader.join();
}

void LocalRemoteConfig::post(std::function<void()> step) { _engine.scheduler().after(0, std::move(step), _alive); }

void LocalRemoteConfig::setDefaults(std::map<std::string, RemoteValue> defaults, Done done) {
    // Merges by key: a repeated key takes the new value and earlier defaults not named here stay.
    // The values count at once; only the callback waits.
    for (auto& [key, value] : defaults) _defaults[key] = std::move(value);
    post([done = std::move(done)] {
        if (done) done(ServiceTask{});
    });
}

// The cache duration is ignored, so each call fetches anew. The result goes to finishFetch or
// fail, except for a forced pending fetch.
void LocalRemoteConfig::fetch(std::chrono::seconds, Done done) {
    _info.lastFetchStatus = LastFetchStatus::Pending;
    // The exchange clears the forced outcome, so it applies to one fetch and the next uses the
    // real source again.
    if (const auto forced = std::exchange(_forced, std::nullopt)) {
        switch (*forced) {
            case ForcedFetch::Success: return post([this, done] { finishFetch(std::string("{}"), "", done); });
            case ForcedFetch::Failure:
                return post([this, done] { fail(FetchFailureReason::Error, "forced failure", done); });
            case ForcedFetch::Throttled:
                return post([this, done] { fail(FetchFailureReason::Throttled, "forced throttling", done); });
            // The task ends as canceled, but the fetch status stays Pending, because neither
            // finishFetch nor fail runs.
            case ForcedFetch::Pending:
                return post([done] {
                    if (done) done(ServiceTask{TaskState::Canceled, {}});
                });
        }
    }
    // Without a source the fetch succeeds with an empty document, so the getters keep their
    // current answers.
    if (_source.empty()) return post([this, done] { finishFetch(std::string("{}"), "", done); });
    if (isWebSource(_source)) {
        engine::WebRequest request;
        request.url = _source;
        const std::weak_ptr<const int> alive = _alive;
        _engine.web().send(std::move(request), [this, alive, done](const engine::WebResponse& response) {
            // The web client may answer after this object is gone, so the weak pointer is tested
            // before any member is used.
            if (alive.expired()) return;
            if (!response.ok)
                return finishFetch(std::nullopt,
                                   "HTTP " + std::to_string(response.status) + " " + response.error, done);
            // Web answers get the same size limit as files, but here the body has already been
            // received.
            if (response.body.size() > kMaxDocumentBytes)
                return finishFetch(std::nullopt, "answer larger than 1 MB", done);
            finishFetch(response.body, "", done);
        });
        return;
    }
    // At most one reader exists at a time. A second file fetch waits here for the earlier read,
    // whose answer is still delivered.
    if (_reader.joinable()) _reader.join();
    // The file is read off the main thread; the answer comes back through the main-thread queue.
    _reader = std::jthread([this, alive = std::weak_ptr<const int>(_alive), file = std::filesystem::path(_source),
                            done, &queue = _engine.mainThread()] {
        auto error = std::make_shared<std::string>();
        auto text = std::make_shared<std::optional<std::string>>(readSmallFile(file, *error));
        // Members are changed only in the posted step. It captures the shared text and error,
        // which outlive the reader's own function.
        queue.post([this, alive, text, error, done] {
            if (!alive.expired()) finishFetch(*text, *error, done);
        });
    });
}

// Shared end of forced, file and web fetches: no text or an unusable document goes to fail,
// leaving earlier fetched values as they were.
void LocalRemoteConfig::finishFetch(std::optional<std::string> text, const std::string& error, const Done& done) {
    if (!text) return fail(FetchFailureReason::Error, error, done);
    auto values = parseValues(*text);
    if (!values) return fail(FetchFailureReason::Error, "the document is not a JSON object of values", done);
    // Replaces the whole set instead of merging, so values fetched earlier but not activated are
    // dropped.
    _fetched = std::move(*values);
    _info.lastFetchStatus = LastFetchStatus::Success;
    _info.lastFetchFailureReason = FetchFailureReason::None;
    _info.fetchTime = _engine.deviceClock().utcNow();
    if (done) done(ServiceTask{});
}

void LocalRemoteConfig::fail(FetchFailureReason reason, const std::string& why, const Done& done) {
    _log.line("fetch from '", _source, "' failed: ", why);
    _info.lastFetchStatus = LastFetchStatus::Failure;
    _info.lastFetchFailureReason = reason;
    // Only throttling sets an end time, one hour from now; other failures leave the previous one
    // in place.
    if (reason == FetchFailureReason::Throttled)
        _info.throttledEndTime = _engine.deviceClock().utcNow() + std::chrono::hours(1);
    if (done) done(ServiceTask{TaskState::Faulted, {TaskError{why, std::nullopt}}});
}

void LocalRemoteConfig::activate(Done done) {
    // Merges into the active set: if "a" and "b" are active and the new document holds only "b",
    // "a" keeps its old value.
    for (auto& [key, value] : _fetched) _active[key] = value;
    // Makes a second activate without a new fetch change nothing; it still reports success.
    _fetched.clear();
    post([done = std::move(done)] {
        if (done) done(ServiceTask{});
    });
}

std::optional<std::map<std::string, RemoteValue>> LocalRemoteConfig::parseValues(const std::string& text) {
    // With exceptions off, broken JSON gives a discarded value, which fails the object test below
    // just as an array or a bare number does.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) return std::nullopt;
    std::map<std::string, RemoteValue> values;
    for (const auto& [key, value] : document.items()) {
        // Integers are tested before numbers in general, because is_number holds for both: 3 is
        // kept as an integer and 3.0 as a double. A null, array or nested object rejects the whole
        // document, so a fetch is never taken in part.
        if (value.is_boolean()) values[key] = value.get<bool>();
        else if (value.is_number_integer()) values[key] = value.get<std::int64_t>();
        else if (value.is_number()) values[key] = value.get<double>();
        else if (value.is_string()) values[key] = value.get<std::string>();
        else return std::nullopt;
    }
    return values;
}

// The pointer leads into the maps, so use it before the next setDefaults or activate; null means
// neither map has the key.
const RemoteValue* LocalRemoteConfig::find(const std::string& key) const {
    if (auto it = _active.find(key); it != _active.end()) return &it->second;
    if (auto it = _defaults.find(key); it != _defaults.end()) return &it->second;
    return nullptr;
}

// Converts whatever type is stored: 2.9 is cut to 2, true gives 1, and an unknown key gives 0.
std::int64_t LocalRemoteConfig::getLong(const std::string& key) const {
    const RemoteValue* value = find(key);
    if (!value) return 0;
    if (auto* number = std::get_if<std::int64_t>(value)) return *number;
    if (auto* real = std::get_if<double>(value)) return static_cast<std::int64_t>(*real);
    if (auto* flag = std::get_if<bool>(value)) return *flag ? 1 : 0;
    // Text is read up to the first character that does not fit: "12px" gives 12 and "px" gives 0.
    return std::strtoll(std::get<std::string>(*value).c_str(), nullptr, 10);
}

double LocalRemoteConfig::getDouble(const std::string& key) const {
    const RemoteValue* value = find(key);
    if (!value) return 0;
    if (auto* real = std::get_if<double>(value)) return *real;
    if (auto* number = std::get_if<std::int64_t>(value)) return static_cast<double>(*number);
    if (auto* flag = std::get_if<bool>(value)) return *flag ? 1 : 0;
    // Parses a leading number like getLong, but keeps the fraction: "1.5x" gives 1.5.
    return std::strtod(std::get<std::string>(*value).c_str(), nullptr);
}

std::string LocalRemoteConfig::getString(const std::string& key) const {
    const RemoteValue* value = find(key);
    if (!value) return "";
    if (auto* text = std::get_if<std::string>(value)) return *text;
    if (auto* number = std::get_if<std::int64_t>(value)) return std::to_string(*number);
    // The JSON writer gives the short form, 0.1, where std::to_string would give "0.100000".
    if (auto* real = std::get_if<double>(value)) return nlohmann::json(*real).dump();
    return std::get<bool>(*value) ? "true" : "false";
}

}  // namespace platform
