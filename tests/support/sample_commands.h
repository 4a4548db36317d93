// A handful of commands with which the language is tested apart from the command library.
#pragma once

#include "support/language_fixture.h"

namespace kz::test {

// Has these in place of the program's commands:
//
//   True, False, Not(boolean), Abort, CountMethodParameters, InstallErrorMethod(name)
//   DeclareLongint(variables), DeclareText(variables), DeclareString(length; variables)
//   DeclareLongintArray, DeclareRealArray, DeclareTextArray, DeclareBooleanArray,
//       DeclarePointerArray (array; count {; second count}), CountArrayElements(array)
//   Contents(variable)           Show of all that it holds
//   Put(variable|field; value)   stores through the frame; answers with the value read before
//   Grow(variable|field; text)   appends to a BLOB in place
//   Apply(table?; formula)       runs the formula as a statement
//   Pause                        yields
//   Probe1 ... Probe3            a letter for the kind of each parameter
class SampleCommandsTest : public LanguageTest {
protected:
    SampleCommandsTest();
    ~SampleCommandsTest() override;
};

}  // namespace kz::test
