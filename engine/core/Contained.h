// Runs one callback of a frame stage so that a throwing one is logged and the rest of the frame goes on.
#pragma once

#include <exception>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

template <class Callback>
void runContained(const Logger& log, std::string_view what, Callback&& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        log.line(what, " failed: ", e.what());
    } catch (...) {
        log.line(what, " failed");
    }
}

}  // namespace engine
