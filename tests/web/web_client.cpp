#include "web_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/host/wait.h"

namespace kz::test {

uint16_t FreeLoopbackPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

PortHolder::PortHolder(uint16_t port) {
    descriptor_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    bind(descriptor_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(descriptor_, 1);
}

PortHolder::~PortHolder() {
    close(descriptor_);
}

WebClient::WebClient(uint16_t port) {
    descriptor_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(descriptor_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(descriptor_);
        descriptor_ = -1;
        return;
    }
    fcntl(descriptor_, F_SETFL, fcntl(descriptor_, F_GETFL) | O_NONBLOCK);
    // So that the engine's wait ends when the reply comes.
    host::WatchDescriptor(descriptor_);
}

WebClient::~WebClient() {
    if (descriptor_ < 0) return;
    host::UnwatchDescriptor(descriptor_);
    close(descriptor_);
}

void WebClient::Send(std::string_view bytes) {
    while (!bytes.empty() && descriptor_ >= 0) {
        const ssize_t sent = send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            return;
        }
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
}

bool WebClient::Receive() {
    char buffer[65536];
    while (!closed_ && descriptor_ >= 0) {
        const ssize_t count = recv(descriptor_, buffer, sizeof buffer, 0);
        if (count > 0) {
            reply_.append(buffer, static_cast<size_t>(count));
        } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
            closed_ = true;
            host::UnwatchDescriptor(descriptor_);
        } else {
            break;
        }
    }
    return closed_;
}

HttpReply ParseReply(const std::string& reply) {
    HttpReply parsed;
    const size_t end = reply.find("\r\n\r\n");
    parsed.header = reply.substr(0, end);
    if (end != std::string::npos) parsed.body = reply.substr(end + 4);
    if (reply.size() > 12 && reply.starts_with("HTTP/1.0 "))
        parsed.status = std::atoi(reply.c_str() + 9);
    return parsed;
}

}  // namespace kz::test
