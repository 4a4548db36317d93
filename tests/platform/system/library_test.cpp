/*
 * Loads a small plug-in library and checks what crosses its border: addresses in both directions,
 * the resources it lists, and the error for a name that is not found. The first test nests its
 * calls: the test calls Probe, Probe calls CalledBack, and CalledBack calls back into the library
 * for the sum.
 */
#include <gtest/gtest.h>

#include "library/probe.h"
#include "platform/toolbox/memory.h"
#include "platform/win32/errors.h"
#include "platform/win32/libraries.h"

namespace kz {
namespace {

using test::ProbeBlock;

int32_t StaticNumber = 20;

int32_t CalledBack(ProbeBlock* theirs) {
    EXPECT_EQ(LiveHandleFromValue(theirs->handle.Value()), theirs->handle.Get());
    *theirs->onStack += 4;
    // The sum includes the handle's size, so it has to be taken before the handle is disposed of.
    const int32_t sum = theirs->function(theirs);
    TbDisposeHandle(theirs->handle);
    EXPECT_EQ(TbMemError(), kNoError);
    return sum;
}

TEST(Libraries, AddressesOfEveryKindCrossInFourBytesBothWays) {
    const win32::Module library = win32::LoadLibraryA("PROBE_LIBRARY.DLL");
    ASSERT_NE(library, nullptr);
    auto* const probe = win32::GetProcAddress<int32_t(ProbeBlock*)>(library, "Probe");
    ASSERT_NE(probe, nullptr);

    int32_t stackNumber = 10;
    const OwnedHandle text(NewHandleFrom(AsBytes("hello")));
    ProbeBlock block{&stackNumber, &StaticNumber, text.get(), CalledBack};
    // The library's own numbers add up here: 1000 + 4 on its stack, 200 in its static data and a
    // handle of 30 bytes.
    EXPECT_EQ(probe(&block), 1004 + 200 + 30);
    EXPECT_EQ(stackNumber, 11);
    EXPECT_EQ(StaticNumber, 21);
    EXPECT_EQ(AsText(HandleBytes(text.get())), "hello!");
    win32::FreeLibrary(library);
}

TEST(Libraries, OfferTheirResources) {
    using Names = std::vector<std::string_view>;
    const win32::Module library = win32::LoadLibraryA("probe_library");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(win32::EnumResourceTypesA(library), (Names{"TEXT", "#2"}));
    EXPECT_EQ(win32::EnumResourceNamesA(library, "TEXT"), (Names{"#101", "ABOUT"}));
    EXPECT_EQ(AsText(win32::FindResourceA(library, "about", "TEXT")->data), "hi");
    // The name is stored as "#101", and the digits alone do not match it.
    EXPECT_EQ(win32::FindResourceA(library, "101", "TEXT"), nullptr);
    EXPECT_EQ(win32::FindResourceA(nullptr, "ABOUT", "TEXT"), nullptr);
    win32::FreeLibrary(library);
}

TEST(Libraries, AreNotSoughtAmongTheHostsOwn) {
    EXPECT_EQ(win32::LoadLibraryA("libc.so.6"), nullptr);
    EXPECT_EQ(win32::GetLastError(), win32::Error::ModuleNotFound);
    EXPECT_EQ(win32::LibraryLoadFailure(), "no such file");
}

}  // namespace
}  // namespace kz
