// A throw-away resources folder for tests that need their own translation table or images.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runtime/Engine.h"
#include "tests/support/EngineFixture.h"

namespace testsupport {

// Gives a test its own directory under the system's temporary folder, filled through write() and
// copyReal() and handed to an engine through options(). The directory lives as long as the object,
// so an engine started with it should end first.
class ResourceFolder {
public:
    ResourceFolder() {
        // The process id separates test programs running at once; the counter separates folders
        // within one program.
        static int counter = 0;
        _root = std::filesystem::temp_directory_path() /
                ("brixel-res-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(_root);
    }
    ~ResourceFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    // A copy would share the directory, and the first of the two to be destroyed would delete it
    // under the other.
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    const std::filesystem::path& root() const { return _root; }

    void write(const std::string& relative, const std::string& content) const {
        const auto file = _root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    // Copies a file of the real resources folder, e.g. a sprite.
    void copyReal(const std::string& relative, const std::string& as) const {
        const auto target = _root / as;
        std::filesystem::create_directories(target.parent_path());
        // The environment variable wins at run time; the path fixed at build time is used when it
        // is unset.
        const char* source = std::getenv("BRIXEL_SOURCE_DIR");
        std::filesystem::copy_file(std::filesystem::path(source ? source : BRIXEL_SOURCE_DIR) / "resources" / relative,
                                   target, std::filesystem::copy_options::overwrite_existing);
    }

    engine::EngineOptions options() const {
        auto options = headlessOptions();
        options.resourcesDir = _root;
        return options;
    }

private:
    std::filesystem::path _root;
};

}  // namespace testsupport
