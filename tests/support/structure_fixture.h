// Structures made in a scratch folder with the engine's own writers, then opened as a user would.
#pragma once

#include <string>
#include <string_view>

#include "db/files/open_structure.h"
#include "db/files/structure_editing.h"
#include "support/database_fixture.h"

namespace kz::test {

class StructureTest : public DatabaseTest {
protected:
    // The default folder is an empty scratch folder, and no resource file of the engine is open.
    StructureTest();
    // Closes what is open.
    ~StructureTest() override;

    static std::string HostPath(std::string_view name);
    static void WriteFile(std::string_view name, std::string_view contents);

    // An empty structure, open as a resource file.
    static ResFileRef NewStructure(PStringView name = "Shop.KZB");

    // Customers [Id longint unique, Name alpha 40]; Orders [Customer related to Customers Id,
    // Lines (Item alpha 20, Quantity integer), Notes text]; closed again.
    static void BuildShop(PStringView name = "Shop.KZB");

    // Nothing on success; the problem otherwise.
    static std::optional<OpenProblem> Open(std::string_view name = "Shop.KZB");
};

}  // namespace kz::test
