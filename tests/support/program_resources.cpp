/*
 * Opens the resource file before the conversion and templates are set up; a failed assertion
 * returns from this function only.
 */
#include "support/program_resources.h"

#include <gtest/gtest.h>

#include "shell/resources/resource_flipper.h"
#include "shell/resources/swap_templates.h"

namespace kz::test {

void UseProgramResources() {
    ASSERT_EQ(OpenProgramResourceFile(), kNoError);
    InstallResourceFlipper(ResourceFlipper, ResourceTypeTable());
    ASSERT_EQ(LoadSwapTemplates(0), kNoError);
}

}  // namespace kz::test
