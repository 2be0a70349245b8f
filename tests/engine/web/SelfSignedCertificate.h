// A throwaway self-signed certificate and key in PEM files, for a TLS test server no system store trusts.
#pragma once

#include <filesystem>

namespace engine::testing_web {

class SelfSignedCertificate {
public:
    // For the name "127.0.0.1" (as subject and address), valid from now for a day.
    SelfSignedCertificate();
    ~SelfSignedCertificate();
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

    bool made() const { return _made; }
    std::filesystem::path certificateFile() const { return _folder / "cert.pem"; }
    std::filesystem::path keyFile() const { return _folder / "key.pem"; }

private:
    std::filesystem::path _folder;
    bool _made = false;
};

}  // namespace engine::testing_web
