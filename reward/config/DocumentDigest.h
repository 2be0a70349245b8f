// A short identification of a document for the log: its size and SHA-256, instead of the whole text.
#pragma once

#include <string>
#include <string_view>

namespace QivNS {

// "<n> bytes, sha256 <64 hex digits>"; the same digest `sha256sum` prints for the stored copy.
std::string DescribeDocument(std::string_view text);
// The 64 hex digits alone.
std::string DocumentSha256(std::string_view text);

}  // namespace QivNS
