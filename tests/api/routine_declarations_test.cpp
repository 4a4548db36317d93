// The declarations in a package's list, as the routine table reads them.
#include <gtest/gtest.h>

#include "api/packages/routine_table.h"
#include "language/runtime/package_routines.h"

namespace kz::test {
namespace {

using Kind = RoutineArgKind;

TEST(RoutineDeclarations, NameParametersResultAndMarks) {
    const struct {
        const char* text;
        // The length kept depends on the parameter list: the long name is cut to 29 characters
        // when "(&L)" follows it and to 30 when it stands alone.
        const char* name;
        // Letters count in either case, so &L and &l both give Longint. In "Bad(&Q&L):X" the
        // unknown Q takes no place, which leaves L as the first parameter.
        std::vector<Kind> parameters;
        // The same letter can mean another kind here: R gives Number as a result but Real as a
        // parameter.
        Kind result;
        bool hidden;
        // Follows the leading underscore alone, so "_Tool(&l)" keeps this mark although it is not
        // hidden; "%Secret" is hidden without it.
        bool menu;
        // One for each letter refused: "Bad(&Q&L):X" gives two, for Q and for X. An empty
        // declaration gives none.
        size_t notices;
    } cases[] = {
        {"Abc(&L&S):T", "Abc", {Kind::Longint, Kind::String}, Kind::Text, false, false, 0},
        {"Abc:L", "Abc", {}, Kind::Longint, false, false, 0},
        {"Abc", "Abc", {}, Kind::None, false, false, 0},
        {"%Secret", "%Secret", {}, Kind::None, true, false, 0},
        {"_Tool", "_Tool", {}, Kind::None, true, true, 0},
        // With parameters a routine is not hidden and so never a menu item.
        {"_Tool(&l)", "_Tool", {Kind::Longint}, Kind::None, false, true, 0},
        {"Kinds(&b&i&d&p&z&n&r&8&x&y&o&h)",
         "Kinds",
         {Kind::Integer, Kind::Integer, Kind::Date, Kind::Picture, Kind::Pointer, Kind::Number,
          Kind::Real, Kind::Real, Kind::Variable, Kind::Variable, Kind::Blob, Kind::Time},
         Kind::None,
         false,
         false,
         0},
        {"AsNumber:R", "AsNumber", {}, Kind::Number, false, false, 0},
        // A variable cannot be a result; an unknown letter adds nothing.
        {"Bad(&Q&L):X", "Bad", {Kind::Longint}, Kind::None, false, false, 2},
        {"ANameThatIsLongerThanThirtyCharacters(&L)",
         "ANameThatIsLongerThanThirtyCh",
         {Kind::Longint},
         Kind::None,
         false,
         false,
         0},
        {"ANameThatIsLongerThanThirtyCharacters",
         "ANameThatIsLongerThanThirtyCha",
         {},
         Kind::None,
         false,
         false,
         0},
        {"", "", {}, Kind::None, false, false, 0},
    };
    for (const auto& c : cases) {
        // New for each case, so that the count below holds this declaration's notices alone.
        std::vector<DeclarationNotice> notices;
        const RoutineEntry entry = ParseRoutineDeclaration(c.text, 3, 15001, 4, notices);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(std::string(entry.name.View()), c.name);
        EXPECT_EQ(entry.parameterKinds, c.parameters);
        EXPECT_EQ(entry.resultKind, c.result);
        EXPECT_EQ(entry.hidden, c.hidden);
        EXPECT_EQ(entry.menu, c.menu);
        EXPECT_EQ(notices.size(), c.notices);
        EXPECT_EQ(entry.numberInPackage, 4);
        EXPECT_EQ(entry.declarationListId, 15001);
    }
}

TEST(RoutineDeclarations, ATwentySixthParameterIsRefusedOnce) {
    std::string text = "Many(";
    for (int parameter = 0; parameter < 26; ++parameter) text += "&L";
    text += ")";
    std::vector<DeclarationNotice> notices;
    const RoutineEntry entry = ParseRoutineDeclaration(text, 1, 1, 1, notices);
    EXPECT_EQ(entry.parameterKinds.size(), 25u);
    // Stops the test here on a wrong count, since front() on an empty vector is undefined.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.front().problem, DeclarationProblem::TooManyParameters);
}

// Whatever the size of the table, a name that several packages declare finds the routine of the
// package loaded first, which the build's check of a method's calls takes as well.
TEST(RoutineDeclarations, ASharedNameFindsThePackageLoadedFirst) {
    // The table is rebuilt with 3 to 14 routines, because a search may settle on a different one
    // of several equal names as the size changes.
    for (int others = 0; others < 12; ++others) {
        ClearRoutineTable();
        std::vector<DeclarationNotice> notices;
        int16_t package = 1;
        for (int other = 0; other < others; ++other) {
            AppendRoutine(ParseRoutineDeclaration("Other" + std::to_string(other), package++, 15000,
                                                  1, notices));
        }
        // Routine numbers start at 1, so the next one appended gets the count plus one: with two
        // others the twins are 3, 4 and 5, and 3 must be found.
        const int first = RoutineCount() + 1;
        for (int twin = 0; twin < 3; ++twin) {
            AppendRoutine(ParseRoutineDeclaration("Shared:L", package++, 15000, 1, notices));
        }
        EXPECT_EQ(FindRoutineNumber(PString255("Shared")), first) << others << " other routines";
    }
    // The table outlives the test, so it is emptied for whatever runs next.
    ClearRoutineTable();
}

}  // namespace
}  // namespace kz::test
