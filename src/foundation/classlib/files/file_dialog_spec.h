// What an open or save dialog offers: kinds of file, each with a description and file types whose
// extensions come from the type map. A description comes from an 'FGET' (open) or 'FPUT' (save)
// resource, or from lists of codes and descriptions; the dialogs of SystemServices turn it into
// filters and report the kind that the user chose.
//
// Types that the type map does not know are left out of the kinds. Codes that a description built
// from lists registers as temporary types leave the map again when it is destroyed.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/classlib/arrays/value_arrays.h"
#include "foundation/classlib/base_object.h"
#include "foundation/classlib/text/strings.h"
#include "platform/four_char_code.h"

namespace kz {

class ResourceFile;

// The resource types of the descriptions of open and save dialogs.
constexpr FourCharCode kOpenDescription = "FGET"_code;
constexpr FourCharCode kSaveDescription = "FPUT"_code;

// One kind of file.
class FileTypeEntry final : public BaseObject {
public:
    explicit FileTypeEntry(TextRun description);
    FileTypeEntry(TextRun description, FourCharCode type, FourCharCode creator);

    // Only a type that the type map knows; the first one added becomes the default type when
    // there is none yet.
    void AddType(FourCharCode type, FourCharCode creator);
    void SetDefaultType(FourCharCode type) { defaultType_ = type; }

    const WideText63& GetDescription() const { return description_; }
    FourCharCode GetDefaultType() const { return defaultType_; }
    // Parallel arrays of four-character codes.
    const LongArray& GetTypes() const { return types_; }
    const LongArray& GetCreators() const { return creators_; }
    FourCharCode GetType(int32_t index) const { return FourCharCode(types_.GetLong(index)); }
    bool HasType(FourCharCode type) const { return types_.Find(int32_t(type)) != kElementNotFound; }

private:
    WideText63 description_;
    FourCharCode defaultType_ = 0;
    LongArray types_;
    LongArray creators_;
};

// What the codes of a description built from lists are.
enum class FileCodeKind { FileType = 0, Extension = 1, AsGiven = 2 };

class FileDialogSpec : public BaseObject {
public:
    // Removes the temporary types it registered.
    ~FileDialogSpec() override;

    // -1 for a position that is not given.
    void GetDialogPosition(int16_t& horizontal, int16_t& vertical) const;
    void SetDialogPosition(int16_t horizontal, int16_t vertical);
    // Entries count from 1; 0 is none.
    int16_t GetCurrentIndex() const { return currentEntry_; }
    void SetCurrentIndex(int16_t index) { currentEntry_ = index; }
    int32_t CountEntries() const { return static_cast<int32_t>(entries_.size()); }
    const FileTypeEntry* GetEntry(int32_t index) const;
    // Null for an entry without types.
    const LongArray* GetEntryTypes(int32_t index) const;
    const LongArray* GetEntryCreators(int32_t index) const;
    // Of the current entry; 0 without one.
    FourCharCode GetDefaultType() const;
    FourCharCode GetFirstType() const;
    FourCharCode GetFirstCreator() const;
    // Makes current the entry that fits the type best: the current one when it has the type, else
    // the first with that as its only type, the first with it first, the first with it at all;
    // else none.
    void SelectType(FourCharCode type);
    void AddTypeEntry(std::unique_ptr<FileTypeEntry> entry);

    void SetTitle(const String& title) { title_ = title; }
    void GetTitle(String& title) const { title = title_; }
    // Keeps copies of those that are not empty, in place of any earlier ones.
    void Configure(const String& first, const String& second);
    // `which` is 1 or 2; false when that text is absent.
    bool GetText(int which, String& text) const;
    int16_t GetUserValue() const { return userValue_; }
    void SetUserValue(int16_t value) { userValue_ = value; }
    // Stored and reported only.
    bool GetOption(int which) const { return which >= 0 && which < 3 && options_[size_t(which)]; }

protected:
    FileDialogSpec() = default;

    // The resource's head: flags, position, title and current entry; answers the count of entries
    // and where they begin, or nothing for a resource that cannot hold its head.
    struct Head {
        int32_t count = 0;
        size_t entries = 0;
    };
    Head ReadHead(ResourceFile& file, const uint8_t* data, size_t size, uint16_t flagMask);
    // The type that a code of a list stands for; registers a temporary one when the map has none.
    FourCharCode TypeOfCode(FourCharCode code, FileCodeKind kind);
    void BuildFromLists(const LongArray& codes, const ObjectArray& descriptions, FileCodeKind kind,
                        FourCharCode creator);

private:
    int16_t horizontal_ = -1;
    int16_t vertical_ = -1;
    Text255 title_;
    std::vector<std::unique_ptr<FileTypeEntry>> entries_;
    int16_t currentEntry_ = 1;
    std::array<bool, 3> options_{};  // bits 0, 2 and 1 of the resource's flags
    int16_t userValue_ = 0;
    std::array<std::unique_ptr<String>, 2> texts_;
    LongArray temporaryTypes_;
};

class OpenDialogSpec final : public FileDialogSpec {
public:
    // From 'FGET' `id`; empty when the resource is missing.
    OpenDialogSpec(ResourceFile& file, int16_t id);
    // One entry for each code, described by the text beside it.
    OpenDialogSpec(const LongArray& codes, const ObjectArray& descriptions, FileCodeKind kind);
};

class SaveDialogSpec final : public FileDialogSpec {
public:
    // From 'FPUT' `id`; empty when the resource is missing.
    SaveDialogSpec(ResourceFile& file, int16_t id);
    SaveDialogSpec(const LongArray& codes, const ObjectArray& descriptions, FileCodeKind kind,
                   FourCharCode creator);
};

}  // namespace kz
