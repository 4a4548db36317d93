// The sample order book as a new user meets it: compiled from the repository's sources into the
// test's scratch folder, and opened by the program of the build.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/virtual_display.h"

namespace kz::test {

struct WalkSample {
    std::filesystem::path structure;
    int port = 0;                // of its web server: other tests serve the sample at the same time
    std::filesystem::path home;  // the settings, kept between openings
};

// Fails the test, leaving the structure empty, when the sample does not compile. `setting` is one
// more line of the sample's settings, such as "web session seconds: 15".
WalkSample CompileTheSample(const std::string& setting = {});

// The program on the sample, its data file kept between openings. `environment` comes first,
// so that it overrides the test's own.
std::unique_ptr<Child> OpenTheSample(const WalkSample& sample,
                                     const std::vector<std::string>& environment);

}  // namespace kz::test
