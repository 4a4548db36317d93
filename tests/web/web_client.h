// A browser for the tests: plain sockets on the loopback, read without blocking so that the
// engine's processes run while the test waits for a reply.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kz::test {

// A port that nothing listens on at the moment.
uint16_t FreeLoopbackPort();

// Listens on the port for as long as it lives.
class PortHolder {
public:
    explicit PortHolder(uint16_t port);
    ~PortHolder();
    PortHolder(const PortHolder&) = delete;
    PortHolder& operator=(const PortHolder&) = delete;

private:
    int descriptor_ = -1;
};

class WebClient {
public:
    explicit WebClient(uint16_t port);
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    bool Connected() const { return descriptor_ >= 0; }
    void Send(std::string_view bytes);
    // What has come so far; true once the server has closed the connection.
    bool Receive();
    const std::string& Reply() const { return reply_; }
    bool Closed() const { return closed_; }

private:
    int descriptor_ = -1;
    std::string reply_;
    bool closed_ = false;
};

struct HttpReply {
    int status = 0;
    std::string header;
    std::string body;
};
HttpReply ParseReply(const std::string& reply);

}  // namespace kz::test
