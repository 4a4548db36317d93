#include "debugger/drawing_services.h"

#include <gtest/gtest.h>

#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

using DrawingServices = test::LanguageTest;

TEST_F(DrawingServices, ABracketedNameLosesItsEndToFit) {
    const ScopedValue face(CurrentPort().text.face, kBoldFace);
    std::string text;
    EXPECT_EQ(FitBracketedName(text, "Customers", " (3)", 1000), kBoldFace);
    EXPECT_EQ(text, "[Customers] (3)");

    EXPECT_EQ(FitBracketedName(text, "Customers", " (3)", 0), kCondensedFace);
    EXPECT_EQ(text, "[...] (3)");

    CurrentPort().text.face = kBoldFace | kItalicFace;
    const int width = [] {
        const ScopedValue condensed(CurrentPort().text.face, kCondensedFace | kItalicFace);
        return TbTextWidth("[Cust...] (3)");
    }();
    EXPECT_EQ(FitBracketedName(text, "Customers", " (3)", width), kCondensedFace | kItalicFace);
    EXPECT_EQ(text, "[Cust...] (3)");
}

}  // namespace
}  // namespace kz
