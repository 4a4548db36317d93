#include "web/net/package_transport.h"

#include <algorithm>
#include <vector>

namespace kz {

namespace {

constexpr int32_t kUnderWay = 1;
constexpr int32_t kReadDone = 1024;

WebTransportHooks Hooks;
WebTransportHooks NextHooks;

// An accept that the package has not finished: its words must stay where they are until it does.
struct PendingAccept {
    bool underWay = false;
    int32_t status = 0;
    int32_t connection = 0;
};
PendingAccept Accepting;

// Reads that the package goes on with, whose answer of 1024 is turned into success when it comes.
std::vector<NetParamBlock*> PendingReads;

void SettlePendingReads() {
    std::erase_if(PendingReads, [](NetParamBlock* block) {
        if (block->status == kReadDone) block->status = 0;
        return block->status <= 0;
    });
}

void Poll() {
    if (Hooks.idle != nullptr) Hooks.idle();
    SettlePendingReads();
}

// A new connection once the package has one; none while it is still waiting for one.
void Listen(NetParamBlock& block) {
    Poll();
    block.status = 0;
    block.connection = 0;
    // A package's connection comes without a second word.
    block.connectionWord = 0;
    if (!Accepting.underWay) {
        Accepting = {.underWay = true, .status = kUnderWay, .connection = 0};
        Hooks.accept(&Accepting.status, &Accepting.connection);
    }
    if (Accepting.status > 0) return;
    if (Accepting.status == 0) block.connection = Accepting.connection;
    Accepting = {};
}

void Read(NetParamBlock& block) {
    block.status = kUnderWay;
    Hooks.receive(block.connection, block.buffer.Get(), &block.length, &block.status);
    if (block.status == kReadDone) block.status = 0;
    if (block.status > 0) PendingReads.push_back(&block);
}

void Close(NetParamBlock& block) {
    std::erase_if(PendingReads,
                  [&](const NetParamBlock* read) { return read->connection == block.connection; });
    block.status = kUnderWay;
    if (Hooks.close != nullptr) {
        Hooks.close(block.connection, &block.status);
    } else {
        block.status = 0;
    }
}

}  // namespace

void SetWebTransportHooks(const WebTransportHooks& hooks) {
    NextHooks = hooks;
}

void AdoptWebTransport() {
    Hooks = NextHooks;
    Accepting = {};
    PendingReads.clear();
}

bool HasPackageTransport() {
    return Hooks.accept != nullptr;
}

void NoticePackageConnection(int32_t connection, int32_t connectionWord) {
    if (HasPackageTransport() && Hooks.notice != nullptr) Hooks.notice(connection, connectionWord);
}

int32_t PackageTransportEntry(NetParamBlock* block) {
    switch (block->selector) {
        case NetSelector::AltListen: Listen(*block); break;
        case NetSelector::AltRead:
            if (Hooks.receive != nullptr) {
                Read(*block);
            } else {
                block->status = -1;
            }
            break;
        case NetSelector::AltWrite:
            block->status = kUnderWay;
            if (Hooks.send != nullptr) {
                Hooks.send(block->connection, block->buffer.Get(), block->length, &block->status);
            } else {
                block->status = -1;
            }
            break;
        case NetSelector::AltClose: Close(*block); break;
        case NetSelector::AltIdle:
        case NetSelector::Idle:
            Poll();
            block->status = 0;
            break;
        default: block->status = 0; break;
    }
    return block->status;
}

}  // namespace kz
