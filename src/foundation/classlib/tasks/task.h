// The bases of work that runs in a process of its own, and of the requests that one process
// hands to another.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/classlib/containers/object_list.h"
#include "platform/four_char_code.h"

namespace kz {

class NamedCommand;

// A task keeps the objects attached to it, such as its windows, and a queue of pending items.
// Both lists are its own; the objects in them are not, unless the lists' rules say so.
class Task : public BaseObject {
public:
    static constexpr int16_t kStopped = 4;

    Task(BaseObject* owner, int32_t stackSize) : owner_(owner), stackSize_(stackSize) {}
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // What a derived task drives its process with.
    virtual void DelayTicks(int32_t ticks) = 0;
    virtual void Resume() = 0;
    virtual int32_t Start() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual int16_t GetProcessNumber() const = 0;

    // The defaults do nothing.
    virtual void Show(bool /*visible*/) {}
    virtual void Refresh() {}
    virtual void OnStart() {}
    virtual void OnStop() {}
    virtual void OnIdle() {}
    // Whether the message was handled; here it never is.
    virtual bool HandleMessage(int32_t /*code*/, int32_t /*argument*/, BaseObject* /*target*/) {
        return false;
    }
    virtual bool HandleMessageFrom(BaseObject* /*sender*/, int32_t code, int32_t argument,
                                   BaseObject* target) {
        return HandleMessage(code, argument, target);
    }
    virtual int32_t Query(int32_t /*selector*/) { return 0; }
    // The command of that id that the task's windows offer; a task offers none unless it says so.
    virtual NamedCommand* GetCommandAt(int32_t /*commandId*/) { return nullptr; }

    // Attaching tells the engine which process owns the object.
    void AttachObject(BaseObject* object);
    void DetachObject(BaseObject* object) { attached_.RemoveObject(object, RemovedObjects::Keep); }
    BaseObject* FindAttached(const BaseObject* object) const { return attached_.Find(object); }
    int32_t CountAttached() const { return attached_.Count(); }

    void Enqueue(BaseObject* item) { pending_.AddLast(item); }
    // The first pending item, which becomes the caller's; null when there is none.
    BaseObject* TakeNext();

    BaseObject* GetOwner() const { return owner_; }
    int32_t GetStackSize() const { return stackSize_; }
    int16_t GetState() const { return state_; }

protected:
    void SetState(int16_t state) { state_ = state; }
    int32_t delay_ = 0;
    bool eventDriven_ = true;

private:
    BaseObject* owner_;
    ObjectList attached_;
    ObjectList pending_;
    int32_t stackSize_;
    int16_t state_ = 0;
};

// A request for the process that owns the target. The requester yields until IsAnswered, reads
// the answer and destroys the port; nothing is locked, since processes switch only when they
// yield.
class MessagePort : public BaseObject {
public:
    MessagePort(int32_t code, int32_t argument, BaseObject* target, uint8_t extra = 0)
        : code_(code), argument_(argument), target_(target), extra_(extra) {}

    int32_t GetCode() const { return code_; }
    int32_t GetArgument() const { return argument_; }
    BaseObject* GetTarget() const { return target_; }
    uint8_t GetExtra() const { return extra_; }
    void GetMessage(int32_t& code, int32_t& argument, BaseObject*& target) const {
        code = code_, argument = argument_, target = target_;
    }

    void SetAnswer(uint8_t answer) {
        answer_ = answer;
        answered_ = true;
    }
    uint8_t GetAnswer() const { return answer_; }
    bool IsAnswered() const { return answered_; }

private:
    int32_t code_;
    int32_t argument_;
    BaseObject* target_;
    uint8_t extra_;
    uint8_t answer_ = 0;
    bool answered_ = false;
};

// A port that carries parameters, each a value under a four-character tag.
class DispatchingPort : public MessagePort {
public:
    using MessagePort::MessagePort;

    virtual int32_t Dispatch(int32_t /*code*/, int32_t /*argument*/, BaseObject* /*target*/) {
        return 0;
    }
    virtual int32_t Flush() { return 0; }
    virtual void ClearParams() { params_.clear(); }
    // 1, and nothing added, when the tag is there already.
    virtual int32_t PutParam(FourCharCode tag, int32_t value);
    // 1, and `value` left alone, when the tag is not there.
    virtual int32_t GetParam(FourCharCode tag, int32_t& value) const;

private:
    std::vector<std::pair<FourCharCode, int32_t>> params_;
};

// The requests of a channel, which a network client carries out. Here none is available.
class StreamPort : public DispatchingPort {
public:
    using DispatchingPort::DispatchingPort;

    int32_t Flush() override { return kNotImplemented; }
    // 0 once a reply has come.
    virtual int32_t SendRequest(int32_t /*code*/, const void* /*data*/, int32_t /*byteCount*/) {
        return kNotImplemented;
    }
    // Waits for the next message of a reply that comes in several.
    virtual int32_t ReceiveReply(int32_t /*code*/, int32_t, int32_t) { return kNotImplemented; }
    virtual int32_t ReadReply(void* /*destination*/, int32_t /*byteCount*/) {
        return kNotImplemented;
    }
    virtual int32_t Open(int32_t /*address*/) { return kNotImplemented; }
    virtual int32_t Close() { return kNotImplemented; }
    virtual int32_t Abort() { return kNotImplemented; }
};

// The base of objects that are handed to a routine to be called back.
class Callback : public BaseObject {};

}  // namespace kz
