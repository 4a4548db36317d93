// Help messages: the short texts shown as tips over form objects and as help for the user. The
// engine only reads them; kzbuild writes them with EncodeHelpIndex and the text resources.
//
// A structure keeps them as a named index and one text resource to a message:
//
//   'LiHe' 0    18 bytes to an entry: the name, length-prefixed in 16 bytes (15 characters at
//               most), then the s16 id of its text; the count is the size / 18
//   'HEKZ' id   the text, length-prefixed (255 characters at most)
//
// A name of the form ":list,item" makes the message a reference to that item of a 'STR#' list.
// The program's own resource file, and each package's, hold their help texts as 'STR#' items.
//
// A holder loads its index on first use by each lookup and releases it after. Nothing here yields
// or tells the user anything: what is missing gives an empty text and false.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/classlib/base_object.h"
#include "platform/byte_io.h"
#include "platform/handle.h"
#include "platform/pstring.h"
#include "platform/toolbox/resources.h"
#include "shell/resources/res_file.h"

namespace kz {

class ToolboxResourceFile;
struct FieldArray;

constexpr FourCharCode kHelpIndexType = "LiHe"_code;
constexpr FourCharCode kHelpTextType = "HEKZ"_code;
constexpr size_t kHelpIndexEntrySize = 18;
constexpr size_t kLongestHelpName = 15;

struct HelpIndexEntry {
    PString<kLongestHelpName> name;
    int16_t id = 0;
};

// The 'LiHe' index of these entries.
ByteVector EncodeHelpIndex(std::span<const HelpIndexEntry> index);

// Whose help texts a holder reads, and which ids it may change.
class HelpResourceHolder : public BaseObject {
public:
    ~HelpResourceHolder() override = default;

    virtual void GetText(int16_t id, int16_t list, int16_t item, PString255& text) = 0;
    // The text cut to `maximum`; false when there is none.
    virtual bool GetTextP(int16_t id, int16_t list, int16_t item, PString255& text,
                          size_t maximum) = 0;
    // Loads the index when it is not loaded; true when this call loaded it.
    virtual bool BeginAccess();
    virtual void EndAccess();
    virtual void EnableWrite(int16_t id);
    virtual bool IsWriteEnabled(int16_t id) const;
    virtual void DisableWrite(int16_t id);
    virtual void LoadIndex() = 0;
    virtual void ReleaseIndex() = 0;

    const std::vector<HelpIndexEntry>& Index() const { return index_; }
    bool IndexLoaded() const { return indexLoaded_; }
    // Counts the loadings of the index.
    int32_t ChangeCount() const { return changeCount_; }

protected:
    // The stored index; an entry cut short at the end is left out.
    void ReadIndex(ByteSpan stored);
    void ForgetIndex();

private:
    std::vector<HelpIndexEntry> index_;
    bool indexLoaded_ = false;
    int32_t changeCount_ = 0;
    std::vector<int16_t> writeEnabled_;
};

// The open structure's messages, by id, read from its resource file.
class HelpMessageHolder final : public HelpResourceHolder {
public:
    explicit HelpMessageHolder(ResFileRef file) : file_(file) {}

    void GetText(int16_t id, int16_t list, int16_t item, PString255& text) override;
    // A message whose name is a reference gives the item it names and never reads its text
    // resource; any other gives its 'HEKZ' resource, which counts even without an index entry.
    bool GetTextP(int16_t id, int16_t list, int16_t item, PString255& text,
                  size_t maximum) override;
    void LoadIndex() override;
    void ReleaseIndex() override;

private:
    ResFileRef file_;
};

// Item `item` of 'STR#' `list` of one resource file, the program's or a package's.
class StringListHelpHolder final : public HelpResourceHolder {
public:
    explicit StringListHelpHolder(ResourceFileRef file);
    ~StringListHelpHolder() override;

    void GetText(int16_t id, int16_t list, int16_t item, PString255& text) override;
    // Nothing when the list or the item is 0.
    bool GetTextP(int16_t id, int16_t list, int16_t item, PString255& text,
                  size_t maximum) override;
    void LoadIndex() override;
    void ReleaseIndex() override;

    ResourceFileRef File() const;
    // Releases the index first; nothing when it reads that file already.
    void SetHelpHolderFile(ResourceFileRef file);

private:
    std::unique_ptr<ToolboxResourceFile> file_;
};

// The holder of the open structure's messages, made on the structure's resource file when first
// asked for; null while no structure is open.
HelpResourceHolder* StructureHelpHolder();
// The holder of the program's own resource file; null before start-up has opened it.
StringListHelpHolder* ProgramHelpHolder();
// At the end of the main routine, and when the structure closes.
void ReleaseHelpHolders();

// The name of the entry with that id, cut to `maximum`; false, and empty, when there is none.
bool GetHelpNameById(HelpResourceHolder& holder, int16_t id, PString255& name, size_t maximum);
// The two numbers of a reference name; 0 and 0 when the entry is missing or no reference.
void GetHelpReferenceById(HelpResourceHolder& holder, int16_t id, int16_t& list, int16_t& item);

// The help of a form object: the structure's message `helpId`, else item `item` of 'STR#' `list`
// of the open resource files. The text found has the references to fields and variables of `form`
// replaced and is cut to `maximum` - 1 characters. True when a text was found.
bool GetHelpText(int16_t helpId, int16_t list, int16_t item, const FieldArray* form,
                 PString255& text, size_t maximum);

}  // namespace kz
