#include <gtest/gtest.h>

#include "foundation/classlib/system/system_services.h"

namespace kz {
namespace {

// Four characters, zero bytes after a shorter text.
constexpr FourCharCode Code(std::string_view text) {
    FourCharCode code = 0;
    for (size_t i = 0; i < 4; ++i) code = code << 8 | (i < text.size() ? uint8_t(text[i]) : 0);
    return code;
}

TEST(FileTypeMap, NormalizesExtensionsAndFindsThemInNames) {
    const struct {
        FourCharCode code;
        FourCharCode expected;
    } extensions[] = {
        {"C   "_code, Code("C")},   {"txt "_code, Code("TXT")}, {".txt"_code, Code("TXT")},
        {"Tx1 "_code, Code("TX1")}, {"AB12"_code, "AB12"_code}, {"jpeg"_code, "JPEG"_code},
    };
    for (const auto& [code, expected] : extensions) {
        EXPECT_EQ(SystemServices::NormalizeExtension(code), expected) << FourCharCodeText(code);
    }

    const struct {
        const char* name;
        FourCharCode expected;
    } names[] = {
        {"REPORT.TXT", Code("TXT")},
        {"photo.jpeg", "JPEG"_code},
        {"a.b", Code("B")},
        {"archive.backup", 0},
        {"name.", 0},
        {"noextension", 0},
        {"x.tar.gz", Code("GZ")},
        {"", 0},
    };
    for (const auto& [name, expected] : names) {
        EXPECT_EQ(SystemServices::GetExtensionCode(name), expected) << name;
    }
    EXPECT_EQ(SystemServices::ExtensionText(Code("TX")), "TX");
}

class FileTypeMapRows : public ::testing::Test {
protected:
    FileTypeMapRows() {
        system.AddFileMapRow("TEXT"_code, "TEXT"_code, "TXT "_code, false);
        system.AddFileMapRow("KZSE"_code, "REPT"_code, "rpt "_code, true);
        system.AddFileMapRow("KZST"_code, "TEXT"_code, "CSV "_code, true);
        system.AddFileMapRow("KZSI"_code, "REPT"_code, "SET "_code, false);
    }

    SystemServices system;
};

TEST_F(FileTypeMapRows, MapsEachWayByTheFirstRowThatFits) {
    EXPECT_EQ(system.MapFileType("TEXT"_code), Code("TXT"));
    EXPECT_EQ(system.MapExtensionToType(SystemServices::NormalizeExtension("txt "_code)),
              "TEXT"_code);
    EXPECT_EQ(system.MapExtensionToType(Code("RPT")), "KZSE"_code);
    EXPECT_EQ(system.MapTypeToAlternate("KZSI"_code), "REPT"_code);
    EXPECT_TRUE(system.TypeFlag("KZSE"_code));
    EXPECT_FALSE(system.TypeFlag("KZSI"_code));
    for (const FourCharCode unknown : {"PICT"_code, FourCharCode{0}}) {
        EXPECT_EQ(system.MapFileType(unknown), 0u);
        EXPECT_EQ(system.MapTypeToAlternate(unknown), 0u);
        EXPECT_FALSE(system.IsKnownType(unknown));
    }
    EXPECT_EQ(system.MapFileType(kAnyFileType), kAnyFileType);
    EXPECT_EQ(system.MapExtensionToType(kAnyFileType), kAnyFileType);
    EXPECT_TRUE(system.IsKnownType(kAnyFileType));
}

TEST_F(FileTypeMapRows, TypeForCodeKeepsToRowsOfTheFlag) {
    const std::string_view csv = "export.csv";
    const std::string_view unknown = "export.xyz";
    EXPECT_EQ(system.TypeForCode("REPT"_code, false, nullptr), "KZSI"_code);
    EXPECT_EQ(system.TypeForCode("REPT"_code, true, nullptr), "KZSE"_code);
    EXPECT_EQ(system.TypeForCode("TEXT"_code, true, nullptr), "KZST"_code);
    EXPECT_EQ(system.TypeForCode("TEXT"_code, true, &csv), "KZST"_code);
    EXPECT_EQ(system.TypeForCode("TEXT"_code, false, &csv), "TEXT"_code);
    EXPECT_EQ(system.TypeForCode("TEXT"_code, true, &unknown), "TEXT"_code);
    EXPECT_EQ(system.TypeForCode("PICT"_code, false, nullptr), 0u);
    EXPECT_EQ(system.TypeForCode(kAnyFileType, true, &csv), kAnyFileType);
}

TEST_F(FileTypeMapRows, TemporaryRowsComeAndGo) {
    const FourCharCode forCode = system.AddTypeForCode("PICT"_code);
    EXPECT_EQ(forCode, Code("85"));
    EXPECT_EQ(system.TypeForCode("PICT"_code, false, nullptr), forCode);
    const FourCharCode forExtension = system.AddTypeForExtension("png "_code);
    EXPECT_EQ(forExtension, Code("86"));
    EXPECT_EQ(system.MapExtensionToType(Code("PNG")), forExtension);
    EXPECT_EQ(system.MapFileType(forExtension), Code("PNG"));

    system.RemoveType(forCode);
    EXPECT_FALSE(system.IsKnownType(forCode));
    EXPECT_EQ(system.MapFileType(forExtension), Code("PNG"));
}

}  // namespace
}  // namespace kz
