// URLs taken apart for a request, and the ones refused because they could change the request line.
#include <gtest/gtest.h>

#include "engine/web/WebUrl.h"

namespace engine {
namespace {

TEST(WebUrlTest, SchemeHostPortAndTarget) {
    const struct {
        const char* url;
        bool tls;
        const char* host;
        uint16_t port;
        const char* authority;
        const char* target;
    } cases[] = {
        {"http://example.org", false, "example.org", 80, "example.org", "/"},
        {"HTTPS://example.org/a/b?c=d#frag", true, "example.org", 443, "example.org", "/a/b?c=d"},
        {"http://127.0.0.1:8765?x=1", false, "127.0.0.1", 8765, "127.0.0.1:8765", "/?x=1"},
        {"https://[::1]:9443/v2/assets", true, "::1", 9443, "[::1]:9443", "/v2/assets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto url = parseWebUrl(c.url);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->tls, c.tls);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->authority, c.authority);
        EXPECT_EQ(url->target, c.target);
    }
}

// Ports must lie from 1 to 65535, so 0 and 70000 both fail. A blank would end the target early in
// the request line, and a line break would let the rest of the URL pass as a header.
TEST(WebUrlTest, OtherSchemesUserNamesBadPortsAndBlanksAreRefused) {
    for (const char* url : {"file:///etc/passwd", "ftp://example.org/", "/timestamp", "http://", "http://:80/",
                            "http://user@example.org/", "http://example.org:0/", "http://example.org:70000/",
                            "http://example.org:8x/", "http://[::1/", "http://example.org/a b",
                            "http://example.org/a\r\nX-Injected: 1"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(parseWebUrl(url));
    }
}

}  // namespace
}  // namespace engine
