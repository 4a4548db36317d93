/*
 * Sets up an empty folder and the program's resources, then lets a test write structures, close
 * them and open them by name. BuildShop makes the usual sample through the engine's editing
 * functions, so the file must be closed before Open is called on it. The destructor ends processes
 * and closes the database before it resets the resource files that both may still use.
 */
#include "support/structure_fixture.h"

#include <filesystem>
#include <fstream>

#include "db/engine/data_file.h"
#include "db/files/structure_file.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/paths.h"
#include "shell/resources/res_file.h"
#include "support/program_resources.h"
#include "support/test_folders.h"

namespace kz::test {

StructureTest::StructureTest() {
    const std::filesystem::path folder = ScratchFolder() / "structures";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    EXPECT_EQ(SetDefaultFolder(folder), kNoError);
    UseProgramResources();
    ResFileInit();
}

StructureTest::~StructureTest() {
    EndAllProcesses();
    // A test may end without opening a structure, or after a failed opening, so there may be
    // nothing to close.
    if (StructureOpen) CloseDatabaseFiles();
    ResFileInit();
}

std::string StructureTest::HostPath(std::string_view name) {
    // Built from the scratch folder and not from the default folder, so the path stays right even
    // when a test changes the default.
    return host::JoinPath((ScratchFolder() / "structures").string(), name);
}

void StructureTest::WriteFile(std::string_view name, std::string_view contents) {
    std::ofstream(HostPath(name), std::ios::binary) << contents;
}

ResFileRef StructureTest::NewStructure(PStringView name) {
    const ResFileRef file = ResFileCreate(name, kDefaultVolume, "KZ06"_code, kStructureFileType);
    EXPECT_NE(file, kNoResFile);
    EXPECT_EQ(InitStructure(file), kNoError);
    return file;
}

void StructureTest::BuildShop(PStringView name) {
    const ResFileRef file = NewStructure(name);
    const auto customers = AddTableToStructure(file, "Customers", TableVisibility::Visible, {});
    // The calls below name tables by the numbers 1 and 2, so a different number must stop the
    // building here.
    ASSERT_EQ(customers.value, 1);
    const auto orders = AddTableToStructure(file, "Orders", TableVisibility::Visible, {});
    ASSERT_EQ(orders.value, 2);
    // The flags combine to an int, and the cast below is needed because braces do not allow
    // narrowing to uint16_t.
    const uint16_t usual = kFieldModifiable | kFieldEnterable;
    EXPECT_EQ(AddFieldToStructure(file, 1, 0,
                                  {"Id", FieldType::Longint, 0,
                                   static_cast<uint16_t>(usual | kFieldIndexed | kFieldUnique)})
                  .value,
              1);
    EXPECT_EQ(AddFieldToStructure(file, 1, 0, {"Name", FieldType::Alpha, 40}).value, 2);
    EXPECT_EQ(AddFieldToStructure(file, 2, 0, {"Customer", FieldType::Longint}).value, 1);
    EXPECT_EQ(AddFieldToStructure(file, 2, 0, {"Lines", FieldType::Subtable}).value, 2);
    // The third argument is the field that holds the subtable, 0 for the table itself. Here 2
    // means Lines, whose own fields count from 1 again, which is why Notes further down is still
    // field 3 of Orders.
    EXPECT_EQ(AddFieldToStructure(file, 2, 2, {"Item", FieldType::Alpha, 20}).value, 1);
    EXPECT_EQ(AddFieldToStructure(file, 2, 2, {"Quantity", FieldType::Integer}).value, 2);
    EXPECT_EQ(AddFieldToStructure(file, 2, 0, {"Notes", FieldType::Text}).value, 3);
    // Relates field 1 of table 2, Customer, to field 1 of table 1, Id.
    EXPECT_EQ(SetFieldRelationInStructure(file, 2, 1, 1, 1), kNoError);
    EXPECT_EQ(ResFileCloseFile(file), kNoError);
}

std::optional<OpenProblem> StructureTest::Open(std::string_view name) {
    const std::optional<OpenFailure> failure = OpenStructure(name);
    if (!failure) return std::nullopt;
    return failure->problem;
}

}  // namespace kz::test
