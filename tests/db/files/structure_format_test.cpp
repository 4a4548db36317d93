// The structure's records in the other byte order: a big-endian structure's resources are converted
// number by number, and come back as they were.
#include "db/files/structure_format.h"
#include "language/runtime/methods.h"
#include "platform/byte_order.h"
#include "shell/resources/resource_flipper.h"
#include "support/program_resources.h"
#include "support/structure_fixture.h"

namespace kz::test {
namespace {

using StructureFormat = StructureTest;

int16_t BigWordAt(const ByteVector& bytes, size_t offset) {
    return LoadInteger<int16_t>(bytes.data() + offset, ByteOrder::Big);
}

TEST_F(StructureFormat, RecordsTurnIntoBigEndianNumbersAndBack) {
    UseProgramResources();
    StoredHeader header{.header = {.webServerPort = 8080}};
    header.tables.push_back({.fieldListId = 7, .access = {.load = 3}, .invisible = true});

    FieldArray fields;
    fields.codeResourceId = 12;
    FieldDescriptor field{.name = "Id", .type = FieldType::Longint, .choiceListId = 4};
    field.relatedTable = 2;
    field.relatedField = 1;
    fields.Append(std::move(field));

    TableFormList forms;
    forms.forms.push_back({.name = "Entry", .formId = 301, .codeId = 9, .accessGroup = 2});
    forms.forms.back().markers.footerBottom = 250;

    const std::vector<ProjectMethod> methods = {{.name = "Start", .codeId = 5, .accessGroup = 6}};

    const struct {
        FourCharCode type;
        ByteVector bytes;
        // Offsets of numbers that must read the same once in big-endian order.
        std::vector<std::pair<size_t, int16_t>> words;
    } cases[] = {
        {kStructureHeaderType, EncodeStructureHeader(header), {{0, 1}, {80, 7}, {82, 3}}},
        {kFieldListType,
         EncodeFieldList(fields, std::vector<ResourceId>{0}),
         {{0, 1}, {2, 12}, {30 + 36, 2}, {30 + 40, 4}, {30 + 52, -1}}},
        {kFormListType,
         EncodeFormList(forms),
         {{0, 1}, {6 + 32, 301}, {6 + 40, 9}, {6 + 216, 250}}},
        {kProjectMethodsType, EncodeProjectMethods(methods), {{32, 5}, {34, 6}}},
    };
    for (const auto& [type, native, words] : cases) {
        ByteVector converted = native;
        ResConvertToFile(ByteOrder::Big, type, converted);
        for (const auto& [offset, value] : words) {
            EXPECT_EQ(BigWordAt(converted, offset), value) << FourCharCodeText(type) << offset;
        }
        ResConvertToNative(ByteOrder::Big, type, converted);
        EXPECT_EQ(converted, native) << FourCharCodeText(type);
    }
    ByteVector port = EncodeStructureHeader(header);
    ResConvertToFile(ByteOrder::Big, kStructureHeaderType, port);
    EXPECT_EQ(LoadInteger<uint16_t>(port.data() + 68, ByteOrder::Big), 8080);
}

}  // namespace
}  // namespace kz::test
