// Web client: answers arrive from poll(), on the polling thread, with status, body and errors.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <chrono>
#include <thread>

#include "engine/web/WebClient.h"
#include "tests/engine/web/SelfSignedCertificate.h"

namespace engine {
namespace {

// Runs a real HTTP server on a loopback port in its own thread and drives WebClient against it
// from the test's thread. The tests queue requests with send, pump poll until idle() holds, and
// then check what the callbacks stored in local variables captured by reference. The handlers run
// on the server's threads, so the counters they share with the tests are atomic. A second fixture
// repeats the setup over TLS, where SSL_CERT_FILE decides whether the server's certificate is
// trusted.
class WebClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        _server.Get("/hello", [](const httplib::Request&, httplib::Response& r) { r.set_content("hi", "text/plain"); });
        _server.Get("/", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content("root " + q.get_param_value("x"), "text/plain");
        });
        _server.Post("/echo", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content(q.get_header_value("Content-Type") + "|" + q.body, "text/plain");
        });
        _server.Get("/slow", [](const httplib::Request&, httplib::Response& r) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            r.set_content("late", "text/plain");
        });
        // Answers of a given size, announced with a length or streamed in chunks without one.
        _server.Get(R"(/sized/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content(std::string(std::stoul(q.matches[1]), 'x'), "text/plain");
        });
        _server.Get("/endless", [this](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                const std::string chunk(64 * 1024, 'y');
                // The provider is called again and again until it returns false. The count goes up
                // before the write, so it includes the last chunk offered: 50 MB is 800 chunks of
                // 64 KB, and the 800th call reaches the limit and stops without writing. A failed
                // write, as after the client hangs up, ends the stream as well.
                _streamed += chunk.size();
                return _streamed < 50u * 1024 * 1024 && sink.write(chunk.data(), chunk.size());
            });
        });
        // Binding before the thread starts makes the port the system picked known here, so url()
        // can name it as soon as SetUp returns.
        _port = _server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0);
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    void TearDown() override {
        // stop makes listen_after_bind return; without it join would wait for ever.
        _server.stop();
        _thread.join();
    }

    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

    // Polls like the frame loop does until every transfer has answered.
    void runUntilIdle(WebClient& client) {
        // The limit turns a transfer that never ends into a failed test instead of a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!client.idle() && std::chrono::steady_clock::now() < deadline) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A failed ASSERT leaves only this helper, so the calling test goes on and checks whatever
        // answers it has.
        ASSERT_TRUE(client.idle());
    }

    httplib::Server _server;
    std::atomic<size_t> _streamed{0};
    std::thread _thread;
    int _port = 0;
};

TEST_F(WebClientTest, GetAndPostAnswerOnThePollingThread) {
    WebClient client;
    std::vector<WebResponse> answers;
    const auto pollingThread = std::this_thread::get_id();
    // The request's members are method, URL, body, headers and a time limit in seconds.
    client.send({"GET", url("/hello"), "", {}, 5}, [&](const WebResponse& r) {
        EXPECT_EQ(std::this_thread::get_id(), pollingThread);
        answers.push_back(r);
    });
    client.send({"POST", url("/echo"), "abc=", {{"Content-Type", "text/plain"}}, 15},
                [&](const WebResponse& r) { answers.push_back(r); });
    EXPECT_TRUE(answers.empty());  // send never answers at once
    runUntilIdle(client);
    ASSERT_EQ(answers.size(), 2u);
    for (const auto& r : answers) {
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.status, 200);
    }
    // The two transfers may finish in either order. Sorting by body fixes it: "hi" comes before
    // "text/plain|abc=".
    std::sort(answers.begin(), answers.end(), [](auto& a, auto& b) { return a.body < b.body; });
    EXPECT_EQ(answers[0].body, "hi");
    EXPECT_EQ(answers[1].body, "text/plain|abc=");
}

// A URL without a path must still ask for "/", also when a query follows the host directly. The
// "/" handler echoes x, so a fragment sent along by mistake would show up as "root 2#part" instead
// of "root 2".
TEST_F(WebClientTest, TheRequestLineCarriesThePathAndQueryOfAnyUrlSpelling) {
    const std::string origin = "http://127.0.0.1:" + std::to_string(_port);
    const struct {
        std::string url, body;
    } cases[] = {
        {origin, "root "},
        {origin + "?x=1", "root 1"},
        {origin + "/?x=2#part", "root 2"},
        {"HTTP://127.0.0.1:" + std::to_string(_port) + "/hello", "hi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        WebClient client;
        WebResponse answer;
        client.send({"GET", c.url, "", {}, 5}, [&](const WebResponse& r) { answer = r; });
        runUntilIdle(client);
        EXPECT_TRUE(answer.ok) << answer.error;
        EXPECT_EQ(answer.body, c.body);
    }
}

// Different kinds of failure share one client, so one going wrong must not disturb the others. A
// 404 is a real HTTP answer and keeps its status although ok is false; a refused connection never
// got an answer, so its status stays 0 and the error text has to explain it.
TEST_F(WebClientTest, FailuresCarryStatusAndError) {
    WebClient client;
    WebResponse missing, refused, late, badScheme;
    client.send({"GET", url("/missing"), "", {}, 5}, [&](const WebResponse& r) { missing = r; });
    client.send({"GET", "http://127.0.0.1:1/", "", {}, 5}, [&](const WebResponse& r) { refused = r; });
    // The limit of 0.3 s runs out well before the handler's sleep of 1500 ms ends.
    client.send({"GET", url("/slow"), "", {}, 0.3}, [&](const WebResponse& r) { late = r; });
    client.send({"GET", "file:///etc/passwd", "", {}, 5}, [&](const WebResponse& r) { badScheme = r; });
    runUntilIdle(client);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.error.empty());
    EXPECT_FALSE(late.ok);
    EXPECT_FALSE(late.error.empty());
    EXPECT_FALSE(badScheme.ok);
    // An empty body shows that the local file's text did not come back as an answer.
    EXPECT_TRUE(badScheme.body.empty());
}

TEST_F(WebClientTest, AnswersAboveTheCapAreRefusedAndAbortedEarly) {
    WebClient client;
    // The cap is inclusive: 1048576 bytes are accepted and 1048577 are refused. These two answers
    // announce their length, while /endless has none, so there the excess can show only as the
    // bytes arrive.
    const std::string atCap = std::to_string(WebClient::maxAnswerBytes);
    const std::string overCap = std::to_string(WebClient::maxAnswerBytes + 1);
    WebResponse exact, over, endless;
    client.send({"GET", url(("/sized/" + atCap).c_str()), "", {}, 10}, [&](const WebResponse& r) { exact = r; });
    client.send({"GET", url(("/sized/" + overCap).c_str()), "", {}, 10}, [&](const WebResponse& r) { over = r; });
    client.send({"GET", url("/endless"), "", {}, 10}, [&](const WebResponse& r) { endless = r; });
    runUntilIdle(client);
    EXPECT_TRUE(exact.ok);
    EXPECT_EQ(exact.body.size(), WebClient::maxAnswerBytes);
    for (const WebResponse* refused : {&over, &endless}) {
        EXPECT_FALSE(refused->ok);
        EXPECT_TRUE(refused->body.empty());
        EXPECT_EQ(refused->error, "answer larger than 1048576 bytes refused");
    }
    // The stream stopped soon after the cap instead of running to its 50 MB.
    EXPECT_LT(_streamed.load(), 8u * 1024 * 1024);
}

// The inner send runs while poll is delivering the first answer, so the client has to accept new
// transfers in the middle of a delivery and must not report idle before the second one has
// answered.
TEST_F(WebClientTest, CallbacksMaySendAgainAndDestructionDropsTransfers) {
    WebClient client;
    int answered = 0;
    client.send({"GET", url("/hello"), "", {}, 5}, [&](const WebResponse&) {
        ++answered;
        client.send({"GET", url("/hello"), "", {}, 5}, [&](const WebResponse&) { ++answered; });
    });
    runUntilIdle(client);
    EXPECT_EQ(answered, 2);

    const auto before = std::chrono::steady_clock::now();
    {
        WebClient leaving;
        leaving.send({"GET", url("/slow"), "", {}, 5}, [&](const WebResponse&) { ++answered; });
        // One poll gives the transfer a chance to get under way, so the client is destroyed with
        // work pending. The callback must not run then or later, which leaves answered at 2. The
        // handler sleeps 1500 ms, so a destructor that waited for it would break the 1000 ms bound
        // below.
        leaving.poll();
    }
    EXPECT_EQ(answered, 2);
    // Leaving does not wait for the slow answer.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000));
}

// A TLS server with a self-signed certificate for 127.0.0.1. The system's store does not trust it; a store named
// by SSL_CERT_FILE, which OpenSSL reads in place of the system's, does.
class WebClientTlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_certificate.made());
        _server = std::make_unique<httplib::SSLServer>(_certificate.certificateFile().c_str(),
                                                       _certificate.keyFile().c_str());
        // The server loads both PEM files when it is built; is_valid is false if it could not use
        // them.
        ASSERT_TRUE(_server->is_valid());
        _server->Get("/hello", [this](const httplib::Request&, httplib::Response& r) {
            // Counts requests that got through the handshake, so a test can tell a refused
            // connection from a refused answer.
            ++_served;
            r.set_content("hi over TLS", "text/plain");
        });
        _port = _server->bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0);
        _thread = std::thread([this] { _server->listen_after_bind(); });
    }
    void TearDown() override {
        // The environment belongs to the whole process. Left set, the variable would carry this
        // test's trust over into the tests that run after it.
        unsetenv("SSL_CERT_FILE");
        _server->stop();
        _thread.join();
    }

    // Sends one GET and polls until it has answered. Each call makes its own client, after the
    // caller has set up the environment, so no connection from an earlier call can be reused for
    // another host name.
    WebResponse get(const std::string& host) {
        WebClient client;
        WebResponse answer;
        client.send({"GET", "https://" + host + ":" + std::to_string(_port) + "/hello", "", {}, 5},
                    [&](const WebResponse& r) { answer = r; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!client.idle() && std::chrono::steady_clock::now() < deadline) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // function that returns one.
        EXPECT_TRUE(client.idle());
        return answer;
    }

    testing_web::SelfSignedCertificate _certificate;
    std::unique_ptr<httplib::SSLServer> _server;
    std::atomic<int> _served{0};
    std::thread _thread;
    int _port = 0;
};

TEST_F(WebClientTlsTest, AServerWithAnUntrustedCertificateIsRefusedBeforeAnyRequest) {
    const WebResponse answer = get("127.0.0.1");
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.status, 0);
    EXPECT_TRUE(answer.body.empty());
    // The words in brackets are OpenSSL's own text for the verification result, here and in the
    // host name test.
    EXPECT_EQ(answer.error, "the server's certificate is not trusted for this host (self-signed certificate)");
    // The handler never ran: the client gave up during the handshake, before it sent the request.
    EXPECT_EQ(_served.load(), 0);
}

TEST_F(WebClientTlsTest, ATrustedCertificateAnswersOnlyForTheNameItCarries) {
    // A self-signed certificate is its own issuer, so the same file can serve as the trust store.
    // The last argument replaces a value that is already set.
    setenv("SSL_CERT_FILE", _certificate.certificateFile().c_str(), 1);
    const WebResponse trusted = get("127.0.0.1");
    EXPECT_TRUE(trusted.ok) << trusted.error;
    EXPECT_EQ(trusted.body, "hi over TLS");
    // The same server by a name the certificate does not carry (found by a name lookup, not as an address).
    const WebResponse otherName = get("localhost");
    EXPECT_FALSE(otherName.ok);
    EXPECT_EQ(otherName.error, "the server's certificate is not trusted for this host (hostname mismatch)");
    // Still 1 from the trusted request, so the one for localhost did not reach the handler.
    EXPECT_EQ(_served.load(), 1);
}

}  // namespace
}  // namespace engine
