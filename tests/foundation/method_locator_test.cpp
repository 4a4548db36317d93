/*
 * Checks that locators match only when kind and id agree, and that both survive a trip through a
 * stream.
 */
#include "foundation/method_locator.h"

#include <gtest/gtest.h>

#include "foundation/swap_stream.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

// Learns its id only when it is resolved.
struct LateLocator : MethodLocator {
    LateLocator(MethodLocatorKind kind, int16_t id) : MethodLocator(kind, 0), realId(id) {}
    void GetName(PStringRef) override {}
    MethodLocator* Clone() const override { return new LateLocator(*this); }
    // The id set here must count in a comparison although the answer is false.
    bool Resolve() override { return SetMethodId(realId), false; }

    int16_t realId;
};

TEST(MethodLocator, ComparesAfterResolvingAndSurvivesAStream) {
    using enum MethodLocatorKind;
    LateLocator form(FormMethod, 12);
    LateLocator other(FormMethod, 13);
    LateLocator loaded(ObjectMethod, 12);
    EXPECT_FALSE(form.IsSameMethod(other));
    EXPECT_FALSE(form.IsSameMethod(loaded));

    Handle saved = nullptr;
    ASSERT_EQ(WriteObjectToHandle(form, saved), kNoError);
    // The id was 12 already, so the match below shows that the kind was read. The temporary owner
    // disposes of the handle after the read.
    ASSERT_EQ(ReadObjectFromHandle(loaded, OwnedHandle(saved).get()), kNoError);
    EXPECT_TRUE(form.IsSameMethod(loaded));
}

}  // namespace
}  // namespace kz
