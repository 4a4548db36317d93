// Names one method of the structure, for call chains, break points and catches. The classes of the
// seven kinds belong to the debugger.
#pragma once

#include <cstdint>

#include "foundation/classlib/base_object.h"
#include "platform/pstring.h"

namespace kz {

// Saved break points hold these numbers.
enum class MethodLocatorKind : int32_t {
    None = 0,
    ProjectMethod = 1,
    ObjectMethod = 2,
    FormMethod = 3,
    TableMethod = 4,
    DatabaseMethod = 5,
    Unnamed = 6,  // a frame that holds nothing but an object pointer
    Trigger = 7,
};

class MethodLocator : public BaseObject {
public:
    MethodLocatorKind Kind() const { return kind_; }
    // Some kinds learn it only in Resolve.
    int16_t MethodId() const { return methodId_; }

    // When the method's code was last changed. Neither copied nor streamed.
    uint32_t CodeTimeStamp() const { return codeTimeStamp_; }
    void SetCodeTimeStamp(uint32_t time) { codeTimeStamp_ = time; }

    // The method id, then the kind, in 16 bits each.
    [[nodiscard]] ResultCode ReadFromSwapStream(SwapStream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteToSwapStream(SwapStream& stream) override;

    // What the debugger's lists show.
    virtual int16_t IconId() const { return kPlainMethodIcon; }
    virtual void GetName(PStringRef name) = 0;

    // Whether the method still exists.
    virtual bool Resolve() { return true; }
    // The caller's; null when memory is short.
    [[nodiscard]] virtual MethodLocator* Clone() const = 0;

    // Resolves both, then compares kinds and method ids alone.
    bool IsSameMethod(MethodLocator& other);

protected:
    MethodLocator() = default;
    MethodLocator(MethodLocatorKind kind, int16_t methodId) : kind_(kind), methodId_(methodId) {}
    MethodLocator(const MethodLocator& other) : MethodLocator(other.kind_, other.methodId_) {}

    void SetMethodId(int16_t methodId) { methodId_ = methodId; }

private:
    static constexpr int16_t kPlainMethodIcon = 871;

    MethodLocatorKind kind_ = MethodLocatorKind::None;
    int16_t methodId_ = 0;
    uint32_t codeTimeStamp_ = 0;
};

}  // namespace kz
