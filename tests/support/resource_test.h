// A fixture for tests that make resource files of either kind.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/handle.h"

namespace kz::test {

// Runs in an empty default folder, with the program's resources open and no other resource file.
class ResourceTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Names are relative to the default folder. Contents are bytes, held in strings.
    static std::string HostPath(std::string_view name);
    static std::string ReadFile(std::string_view name);
    static void WriteFile(std::string_view name, std::string_view contents);
    static void MakeReadOnly(std::string_view name);

    static Handle HandleOf(std::string_view contents);
    // "(null)" for a null handle.
    static std::string Contents(Handle handle);
    static void SetContents(Handle handle, std::string_view contents);
};

// The bytes that pairs of hexadecimal digits spell. Spaces are ignored.
std::string Hex(std::string_view digits);

}  // namespace kz::test
