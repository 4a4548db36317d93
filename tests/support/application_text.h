// Applications written as text and compiled by kzbuild, as their designers write them, for the
// tests that need tables, forms, menus or methods of their own.
//
//   ASSERT_EQ(OpenApplication({{"application.yaml", "tables:\n  - name: People\n    fields: ..."},
//                              {"methods/Greet.txt", "$0 := \"Hello\"\n"}}),
//             "");
//   AddRecord(1, {Alpha("Ada")});
//
// The structure stays open until DatabaseTest closes it, and its data file is made beside it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace kz::test {

// The files of an application's folder by their names in it, such as "application.yaml" and
// "forms/person.yaml".
using ApplicationFiles = std::map<std::string, std::string>;

// Writes the files into `folder`, removing what was there.
void WriteApplicationFiles(const ApplicationFiles& files, const std::filesystem::path& folder);

// Runs kzbuild on `folder`: nothing when it built `structure` without a word, else what it said,
// each message as `file:line:column: reason` with the file's path. A build that succeeds with a
// message, or fails without one, is reported too.
std::string CompileApplicationFolder(const std::filesystem::path& folder,
                                     const std::filesystem::path& structure);

// Writes the files into a scratch folder of their own, compiles them into App.KZB beside it and
// opens that as a user does; the folder becomes the default one. No structure may be open. What
// went wrong, or nothing. Can yield.
std::string OpenApplication(const ApplicationFiles& files);

// The sources of the sample order book, but that its web server stays off: other tests may hold
// its port.
ApplicationFiles SampleApplicationFiles();

// OpenApplication of an application of these tables alone, written as the `tables` of its
// application.yaml are, from the dash of the first: the first is table 1.
std::string OpenTables(std::string_view tables);

// Closes the application that OpenApplication opened, as a quit does once its processes have
// ended, and opens it again with the data it had. What went wrong, or nothing. Can yield.
std::string ReopenApplication();

}  // namespace kz::test
