/*
 * Holds what a value does when its kind overrides nothing, and the truncation of reals that the
 * kinds share.
 */
#include "foundation/classlib/values/value_base.h"

#include <cmath>

#include "foundation/classlib/streams/stream.h"
#include "foundation/classlib/text/string.h"
#include "foundation/classlib/values/typed_value.h"

namespace kz {

namespace {
constexpr int32_t kNullChanged = 1;
}  // namespace

void ValueBase::SetNull(bool isNull, int32_t) {
    // Set before OnChange, so that an override asking IsNull gets the new answer.
    isNull_ = isNull;
    OnChange(kNullChanged);
}

void ValueBase::ConvertTo(ValueBase& destination, int32_t) const {
    destination.AssignFromValue(*this);
}

void ValueBase::CopyTo(ValueBase& destination, int32_t) const {
    destination.Clear();
}

void ValueBase::FormatTo(String& text, const String*, int32_t) const {
    text.Clear();
}

void ValueBase::WriteKindIfTagged(Stream& stream, int32_t mode) const {
    if (mode == kTaggedValue)
        DiscardResult(stream.PutLong(static_cast<int32_t>(GetKind())),
                      "the stream keeps its first failure");
}

int32_t TruncateToLong(double value) {
    // Converting a NaN or a double beyond 64 bits to int64_t is undefined, so those are turned
    // away first.
    if (!std::isfinite(value) || std::fabs(value) >= 0x1p63) return 0;
    // 3000000000.5 becomes 3000000000, whose low 32 bits read as -1294967296.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(value)));
}

}  // namespace kz
