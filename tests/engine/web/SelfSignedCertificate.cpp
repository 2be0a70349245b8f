// Made with OpenSSL's own calls: an EC key, a certificate signed by itself with an address in its names.
#include "tests/engine/web/SelfSignedCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

namespace engine::testing_web {

namespace {

// Creates a throwaway key and a matching certificate in a fresh temporary folder, writes both as
// PEM files and deletes the folder on destruction. The constructor returns early when a checked
// step fails, and _made is set only by the final writes. The helper here opens a file, lets the
// callback write to it and closes it on return.
bool writePem(const std::filesystem::path& path, auto&& write) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "w"), &std::fclose);
    return file && write(file.get()) == 1;
}

}  // namespace

SelfSignedCertificate::SelfSignedCertificate() {
    std::string folder = (std::filesystem::temp_directory_path() / "brixel-cert-XXXXXX").string();
    // mkdtemp replaces the X's in place, hence the writable buffer. _folder is stored straight
    // afterwards, so the destructor cleans up even if a later step fails.
    if (!mkdtemp(folder.data())) return;
    _folder = folder;

    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    std::unique_ptr<X509, void (*)(X509*)> cert(X509_new(), &X509_free);
    if (!key || !cert) return;
    X509_set_version(cert.get(), X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer equals subject, which makes it self-signed.
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
    // Clients that connect to an IP address match it against this extension, not the common name.
    std::unique_ptr<X509_EXTENSION, void (*)(X509_EXTENSION*)> names(
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1"), &X509_EXTENSION_free);
    if (!names || X509_add_ext(cert.get(), names.get(), -1) != 1) return;
    // Signing comes last because the signature covers the fields set above.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0) return;

    _made = writePem(certificateFile(), [&](FILE* f) { return PEM_write_X509(f, cert.get()); }) &&
            writePem(keyFile(), [&](FILE* f) {
                return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
            });
}

SelfSignedCertificate::~SelfSignedCertificate() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!_folder.empty()) std::filesystem::remove_all(_folder, ignored);
}

}  // namespace engine::testing_web
