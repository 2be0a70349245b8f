// The answer reader on every framing, fed whole and byte by byte: the body, the status, and where it fails.
#include <gtest/gtest.h>

#include <string>

#include "engine/web/HttpAnswerReader.h"

namespace engine {
namespace {

// Feeds raw answers to the reader and checks the state, status, error and body it ends with. Each
// row is read twice by fresh readers, once in a single piece and once byte by byte, so the result
// must not depend on how the network splits the data. Where a row says so, the peer's close is
// reported after the last byte.
struct Case {
    const char* name;
    std::string bytes;
    bool closeAfter;  // the peer closes after the bytes
    HttpAnswerReader::State state;
    long status;
    std::string body;
    std::string error;
};

const HttpAnswerReader::State Done = HttpAnswerReader::State::Done;
const HttpAnswerReader::State Failed = HttpAnswerReader::State::Failed;
const HttpAnswerReader::State Reading = HttpAnswerReader::State::Reading;

// Both readers have a cap of 10 bytes. "wikipedia" has 9 and passes, an announced length of 11 is
// refused before any body arrives, and two chunks of 6 go over it together. The status stays 0
// when the head itself is rejected, but is kept when the failure comes later. The same 4 of 9
// bytes mean Failed if the peer closes and Reading if it does not.
const Case cases[] = {
    {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, Done, 200, "hello", ""},
    {"length, extra bytes ignored", "HTTP/1.1 200 OK\r\ncontent-length:2\r\n\r\nhiXX", false, Done, 200, "hi", ""},
    {"chunked with extension and trailer",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;x=y\r\nwiki\r\n5\r\npedia\r\n0\r\nT: 1\r\n\r\n", false,
     Done, 200, "wikipedia", ""},
    {"until the peer closes", "HTTP/1.0 200 OK\r\n\r\nall of it", true, Done, 200, "all of it", ""},
    {"interim answer first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 1\r\n\r\nx", false,
     Done, 201, "x", ""},
    {"no body", "HTTP/1.1 204 No Content\r\n\r\n", false, Done, 204, "", ""},
    {"error status keeps its body", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope", false, Done, 404,
     "nope", ""},
    {"announced above the cap", "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n", false, Failed, 200, "",
     "answer larger than 10 bytes refused"},
    {"chunks above the cap", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6\r\nabcdef\r\n6\r\nghijkl\r\n",
     false, Failed, 200, "", "answer larger than 10 bytes refused"},
    {"ends early", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf", true, Failed, 200, "",
     "the answer ended early"},
    {"closed without a word", "", true, Failed, 0, "", "the server closed without answering"},
    {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", false, Failed, 0, "", "not an HTTP answer"},
    {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", false, Failed, 0, "",
     "the answer's length is not readable"},
    {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, Failed, 200, "",
     "a chunk of the answer has no readable size"},
    {"waiting for the rest", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf", false, Reading, 200, "", ""},
};

void check(const Case& c, HttpAnswerReader& reader, HttpAnswerReader::State state) {
    // The close can change the outcome: it completes a body without a length and fails one that is
    // still short, so its state replaces the one from feeding.
    if (c.closeAfter) state = reader.peerClosed();
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(reader.status(), c.status);
    EXPECT_EQ(reader.error(), c.error);
    // The body is taken only from a finished answer; in other rows the body column is not
    // compared.
    if (c.state == Done) {
        EXPECT_EQ(reader.takeBody(), c.body);
    }
}

TEST(HttpAnswerReaderTest, EveryFramingReadsTheSameWholeOrByteByByte) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpAnswerReader whole(10);
        check(c, whole, whole.feed(c.bytes));

        HttpAnswerReader bytewise(10);
        // The row without bytes never enters the loop, so the state must start from the reader
        // itself.
        HttpAnswerReader::State state = bytewise.state();
        // In the row with extra bytes, the reader is fed on after it is done and must stay done.
        for (char byte : c.bytes) state = bytewise.feed(std::string_view(&byte, 1));
        check(c, bytewise, state);
    }
}

}  // namespace
}  // namespace engine
