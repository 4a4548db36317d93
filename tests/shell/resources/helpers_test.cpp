// The small services built on the layer's resource files.
#include "platform/host/file_system.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"
#include "shell/interface_fonts.h"
#include "shell/resources/companion_files.h"
#include "shell/resources/device_driver.h"
#include "shell/shims/default_font.h"
#include "support/resource_test.h"

namespace kz::test {
namespace {

using ResourceHelpers = ResourceTest;

TEST_F(ResourceHelpers, ACompanionHasTheFilesNameAndItsOwnExtension) {
    const std::string longName(100, 'n');
    // A short extension such as .KZB or .x gives way to .RSR, while .DATA stays and .RSR is added
    // after it.
    const std::pair<std::string, std::string> cases[] = {
        {"Orders.KZB", "Orders.RSR"},
        {"Plain", "Plain.RSR"},
        {"Old.DATA", "Old.DATA.RSR"},
        {longName + ".x", longName + ".RSR"},
    };
    for (const auto& [name, companion] : cases) {
        CreateRsrResourceFile(name);
        EXPECT_TRUE(host::Exists(HostPath(companion))) << name;
        EXPECT_NE(OpenRsrResourceFileDefault(name), kNoResourceFile);
        // Only the .RSR companion was created, so there is none of the other kind to open.
        EXPECT_EQ(OpenKzrResourceFileDefault(name), kNoResourceFile);
    }
}

TEST_F(ResourceHelpers, OneDriverIsClosedBeforeTheNextIsOpened) {
    toolbox::CreateResourceFile("drivers.RSR");
    toolbox::OpenResourceFile("drivers.RSR");
    toolbox::AddResource(HandleOf("A"), "DEVK"_code, 1);
    toolbox::AddResource(HandleOf("B"), "DEVK"_code, 2);

    // Static, so that the lambda can use it without a capture.
    static std::string log;
    const ScopedValue recording(DriverCall, [](Ptr code, DriverRequest& request, Handle&) {
        // An entry is the first byte of the driver's code and the selector of the request: A12 is
        // driver A called with selector 12.
        log += static_cast<char>(*code) + std::to_string(request.selector) + " ";
    });
    EXPECT_TRUE(LoadDeviceDriver(1));
    UnloadDeviceDriver();
    EXPECT_TRUE(LoadDeviceDriver(2));
    // In the log these flags become the selectors 10, 14, 16 and 15, in that order.
    for (const unsigned flags : {0, 1, 3, 4}) DriverSendString("text", flags);
    // There is no driver 3. The log ends with B2, so B still gets selector 2 although nothing
    // takes its place.
    EXPECT_FALSE(LoadDeviceDriver(3));
    DriverCommand7();
    EXPECT_EQ(log, "A1 A12 A2 B1 B10 B14 B16 B15 B2 ");
}

TEST_F(ResourceHelpers, TheDefaultFontComesFromTheSettingsWithItsSizeInPixels) {
    toolbox::CreateResourceFile("settings.RSR");
    toolbox::OpenResourceFile("settings.RSR");
    // The last two bytes are 10 in little-endian order. As a size in points that is 10 * 96 / 72 =
    // 13.3 pixels, hence the 13 below.
    toolbox::AddResource(HandleOf(Hex("0000 0000 0000 0000 0000 0000 1500 0a00")), "INTK"_code, 0);
    InterfaceFonts.mainFont = 20;
    EXPECT_EQ(GetDefaultFont().font, 20);
    EXPECT_EQ(GetDefaultFont().size, 13);
}

}  // namespace
}  // namespace kz::test
