// An application opened with test packages in its package folder. Each package notes the host
// selectors it receives in a journal, which the fixture reads.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "forms/runtime/form_application.h"

namespace kz {
struct FormWindow;
}

namespace kz::test {

// An application of one table whose input form is the card in forms/card.yaml.
constexpr std::string_view kPeopleWithCard = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha}
    forms: [forms/card.yaml]
    input form: Card
)";

class PackageHostTest : public FormApplicationTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the named test packages, each with its resource file, into the package folder beside
    // the application, in place of what was there.
    static void InstallPackages(std::initializer_list<std::string_view> names);
    // Writes a file of that name and content into the package folder.
    static void WritePackageFile(std::string_view name, std::string_view content);
    // Copies a test package's file into the package folder under another name.
    static void CopyPackageFile(std::string_view from, std::string_view to);

    // Compiles and opens the application; what the event log said meanwhile, or what went wrong.
    static std::string OpenLogged(const std::map<std::string, std::string>& files);
    // Closes the application as a quit does and opens it again; what the event log said.
    static std::string RestartLogged();

    // The lines the packages have written to their journal since the last call.
    static std::string TakeJournal();
    // The same without the lines of processes that start and end.
    static std::string TakeJournalOfEvents();

    // Runs the method text (UTF-8) in a process, tokenized as it runs so that the application's
    // compiler need not know the routines; the shown $0, or "error N".
    static std::string RunMethodText(std::string_view source);

    // The journal's lines that end with one of the words, in their order.
    static std::string LinesWith(const std::string& journal,
                                 std::initializer_list<std::string_view> words);

    // The form that the process shows in its own window; null for none.
    static const FormWindow* ShownForm(ProcessNumber process);

    static std::filesystem::path PackageFolderPath();
    static std::string JournalPath();
};

}  // namespace kz::test
