#include "foundation/classlib/resource_files/module_resource_file.h"

#include <gtest/gtest.h>

#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/text/strings.h"
#include "support/array_contents.h"

namespace kz {
namespace {

constexpr FourCharCode kText = "TEXT"_code;
constexpr FourCharCode kDigitType = "1ABC"_code;

std::string Data(ModuleResourceFile& file, ResourceHandle resource) {
    if (resource == nullptr) return "(null)";
    const auto* data = reinterpret_cast<const char*>(file.LockResource(resource));
    std::string text(data, static_cast<size_t>(file.GetResourceSize(resource)));
    file.UnlockResource(resource);
    file.ReleaseResource(resource);
    return text;
}

TEST(ModuleResources, AreFoundByNameAndIndexAndListed) {
    ModuleResourceFile file(TextRun("resource_module", TextEncoding::Windows));
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetBackEndKind(), TextEncoding::Windows);
    EXPECT_EQ(test::Numbers(file.GetTypeList()),
              (std::vector<int32_t>{int32_t(kText), int32_t(kDigitType), 2}));
    EXPECT_EQ(test::Texts(file.GetResourceNameList(kText), TextEncoding::Windows),
              (std::vector<std::string>{"#101", "ABOUT"}));
    EXPECT_EQ(file.CountResources(kText), 2);
    EXPECT_EQ(file.CountResources(2), 1);

    uint8_t found = 0;
    EXPECT_EQ(Data(file, file.GetResourceByCStringName(kText, "about", &found)), "about");
    EXPECT_EQ(found, 1);
    EXPECT_EQ(Data(file, file.GetResourceByPascalName(kText, "#101", nullptr)), "101");
    EXPECT_EQ(Data(file, file.GetResourceByCStringName(kDigitType, "128", nullptr)), "d");
    EXPECT_EQ(Data(file, file.GetResourceByCStringName(2, "LOGO", nullptr)), "logo");
    // A number is a name here, never an id.
    EXPECT_EQ(Data(file, file.GetResourceNamedByNumber(kDigitType, WinText31("128"), nullptr)),
              "d");
    EXPECT_EQ(Data(file, file.GetResourceNamedByNumber(kText, WinText31("101"), nullptr)),
              "(null)");
    EXPECT_EQ(Data(file, file.GetIndResource(kText, 1, nullptr)), "101");
    EXPECT_EQ(Data(file, file.GetIndResource(kText, 2, nullptr)), "about");
    EXPECT_EQ(file.GetIndResource(kText, 3, nullptr), nullptr);
    EXPECT_EQ(file.GetIndResource(kText, 0, nullptr), nullptr);
}

TEST(ModuleResources, AreReadOnlyAndDetachAsCopies) {
    ModuleResourceFile file(TextRun("resource_module", TextEncoding::Windows));
    const ResourceHandle about = file.GetResourceByCStringName(kText, "ABOUT", nullptr);
    const Handle copy = file.DetachResource(about);
    ASSERT_NE(copy, nullptr);
    (*copy)[0] = 'A';
    EXPECT_EQ(Data(file, about), "about");
    HandleManager::DisposeHandle(copy);

    EXPECT_EQ(file.AddResource(kText, 1, nullptr, "x", 1), -1);
    EXPECT_FALSE(file.RemoveResourceById(kText, 101));
    EXPECT_EQ(file.GetResource(kText, 101, nullptr), nullptr);
    EXPECT_EQ(file.GetResourceIdByCStringName(kText, "ABOUT"), -1);
    EXPECT_EQ(file.Flush(), kNotImplemented);
    WinText31 name("kept");
    file.GetResourceName(name, kText, 101);
    EXPECT_EQ(name.ToBytes(TextEncoding::Windows), "kept");

    ModuleResourceFile missing(TextRun("no_such_module", TextEncoding::Windows));
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.GetTypeList(), nullptr);
    EXPECT_EQ(missing.CountResources(kText), 0);
    EXPECT_EQ(missing.GetIndResource(kText, 1, nullptr), nullptr);
}

}  // namespace
}  // namespace kz
