/*
 * Wraps the resource file calls that the tests repeat, checking the result of each change on the
 * way. The helpers work on the current file and on resources of one type, so a test names just an
 * id and the contents.
 */
#pragma once

#include "platform/toolbox/memory.h"
#include "shell/resources/res_file_inspection.h"
#include "support/resource_test.h"

namespace kz::test {

constexpr FourCharCode kNote = "Note"_code;

class ResFileTest : public ResourceTest {
protected:
    static ResFileRef Create(PStringView name = "a.KZB") {
        const ResFileRef file = ResFileCreate(name, 0, "KZ06"_code, "BAS5"_code);
        EXPECT_EQ(ResFileLastError, kNoError);
        return file;
    }

    // Closing writes the changes out, so what is read afterwards comes from the disk. The old
    // reference is dead from here on.
    static ResFileRef Reopen(ResFileRef file, PStringView name = "a.KZB") {
        EXPECT_EQ(ResFileCloseFile(file), kNoError);
        return ResFileOpen(name, 0);
    }

    // The file takes the handle over; the caller must not dispose of it.
    static Handle Add(ResourceId id, std::string_view contents) {
        const Handle handle = HandleOf(contents);
        EXPECT_EQ(ResFileAddResource(handle, kNote, id), kNoError);
        return handle;
    }

    // Edits the loaded contents in place. They reach the disk with the next update or close.
    static Handle Change(ResourceId id, std::string_view contents) {
        const Handle handle = ResFileGetResource(kNote, id);
        SetContents(handle, contents);
        EXPECT_EQ(ResFileChangedResource(handle), kNoError);
        return handle;
    }

    static std::string Note(ResourceId id) { return Contents(ResFileGetResource(kNote, id)); }
};

}  // namespace kz::test
