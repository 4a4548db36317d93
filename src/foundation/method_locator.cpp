#include "foundation/method_locator.h"

#include "foundation/swap_stream.h"

namespace kz {

ResultCode MethodLocator::ReadFromSwapStream(SwapStream& stream, int32_t) {
    int16_t kind = 0;
    ResultCode status = stream.GetShort(methodId_);
    if (status == kNoError) status = stream.GetShort(kind);
    if (status == kNoError) kind_ = static_cast<MethodLocatorKind>(kind);
    return status;
}

ResultCode MethodLocator::WriteToSwapStream(SwapStream& stream) {
    const ResultCode status = stream.PutShort(methodId_);
    return status != kNoError ? status : stream.PutShort(static_cast<int16_t>(kind_));
}

bool MethodLocator::IsSameMethod(MethodLocator& other) {
    Resolve();
    other.Resolve();
    return kind_ == other.kind_ && methodId_ == other.methodId_;
}

}  // namespace kz
