// Loading the byte-swap templates and walking a block with one.
#include "foundation/numbers/stored_real.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/swap/template_parser.h"
#include "shell/resources/swap_templates.h"

namespace kz {

using namespace swap_template;

namespace {

constexpr std::string_view kImportFileName = "ByteSwap.TXT";
constexpr FourCharCode kTextType = "Swap"_code;
constexpr ResourceId kTextId = 256;
constexpr ResourceId kKeywordList = 10132;

// Shared by all the conversions here. Plain pointers to its items hold only until the next load.
TemplateSet templates;

// One application of a template, which remembers the values of its top-level items.
class Walk {
public:
    // A repeated template gets a Walk of its own, so names in it refer to its own items and the
    // outer values are kept. The block is shared, so the position carries on.
    static void Apply(const Item* root, ByteSwapper& block) {
        if (root == nullptr) return;
        Walk walk(block);
        // One value is stored per item, even for those that convert no number, because a sibling
        // is an index into the template's children. Siblings come earlier in the text, so their
        // values are already there.
        for (const Item& item : root->children) walk.values_.push_back(walk.Step(item));
    }

private:
    explicit Walk(ByteSwapper& block) : block_(block) {}

    // Gives the last number that the item converted.
    int32_t Step(const Item& item) {
        // A negative operand must not turn into a huge unsigned size.
        const auto count = static_cast<size_t>(std::max(item.operand, 0));
        int32_t last = 0;
        switch (item.kind) {
            case ItemKind::Bytes:
            case ItemKind::Skip: block_.Skip(count); break;
            // Stored reals are passed over, not reversed.
            case ItemKind::Reals: block_.Skip(count * size_t{kStoredRealSize}); break;
            // Of several words the last one counts: after "word [3]" the value is that of the
            // third.
            case ItemKind::Words: block_.Repeat(item.operand, [&] { last = block_.Word(); }); break;
            case ItemKind::Longs: block_.Repeat(item.operand, [&] { last = block_.Long(); }); break;
            case ItemKind::String: block_.SkipPString(); break;
            case ItemKind::Align2: block_.Skip(block_.Position() % 2); break;
            case ItemKind::Align4: block_.Skip(block_.Position() % 4); break;
            case ItemKind::Times: Repeat(item, item.operand); break;
            case ItemKind::Repeat:
                // A name that was not found when parsing means no repetition at all.
                if (item.sibling) Repeat(item, values_[*item.sibling]);
                break;
            case ItemKind::Choice:
                if (item.sibling) Choose(item, values_[*item.sibling]);
                break;
            default: break;
        }
        return last;
    }

    void Repeat(const Item& item, int32_t count) {
        for (; count > 0 && block_.Ok(); --count) {
            const size_t before = block_.Position();
            Apply(item.repeated.get(), block_);
            // The count may come from the data and be very large, so a template that is missing or
            // takes no bytes must end the loop.
            if (block_.Position() == before) return;
        }
    }

    void Choose(const Item& choice, int32_t value) {
        for (const Item& option : choice.children) {
            if (option.kind != ItemKind::Case || option.operand != value) continue;
            // Step is called without storing its results, or the indexes of the top-level items
            // would shift. The first case with the value is used, and without one nothing is
            // converted.
            for (const Item& item : option.children) Step(item);
            return;
        }
    }

    ByteSwapper& block_;
    std::vector<int32_t> values_;
};

const Item* Numbered(int number) {
    const auto found = templates.find(number);
    return found == templates.end() ? nullptr : found->second.get();
}

// For native order the result is no error and 0 bytes consumed, without a look at the template. A
// null root gives the same once walked.
SwapResult Convert(SwapDirection direction, const Item* root, MutableByteSpan data,
                   ByteOrder fileOrder) {
    if (fileOrder == kNativeOrder) return {};
    ByteSwapper block(direction, data);
    Walk::Apply(root, block);
    return {block.Ok() ? kNoError : kSwapOverrun, block.Position()};
}

void Parse(ByteSpan text) {
    std::vector<std::string> keywords;
    // The list's items count from 1 and the kinds from 0, hence kind + 1. The loop ends at the
    // last kind, so one added behind Align4 needs a new bound.
    for (int kind = 0; kind <= static_cast<int>(ItemKind::Align4); ++kind) {
        keywords.push_back(toolbox::GetIndexedString(kKeywordList, kind + 1).ToString());
    }
    templates = ParseTemplates(AsText(text), keywords);
}

// Adding takes the place of the text that the current file had, and only the update makes it so.
bool StoreText(ByteSpan text) {
    const Handle resource = NewHandleFrom(text);
    toolbox::AddResource(resource, kTextType, kTextId);
    if (toolbox::ResourceError() != kNoError) {
        // The resource file did not take the handle over, so it is still ours to free.
        toolbox::DisposeHandle(resource);
        return false;
    }
    toolbox::UpdateResourceFile(toolbox::HomeResourceFile(resource));
    return toolbox::ResourceError() == kNoError;
}

bool ImportText(VolumeRef folder) {
    const auto path = HostPathOf(kImportFileName, folder);
    if (!path.Ok()) return false;
    const auto text = host::ReadWholeFile(path.value);
    if (!text.Ok()) return false;

    Parse(text.value);
    // The file is deleted only after the resource has been written; until then it may be the one
    // copy of this text. A failed store still counts as an import, since the templates are already
    // parsed.
    if (StoreText(text.value))
        DiscardResult(toolbox::DeleteFile(kImportFileName, folder),
                      "a leftover import file is read again and replaced next time");
    return true;
}

}  // namespace

ResultCode LoadSwapTemplates(VolumeRef folder) {
    // Cleared first, so after a failed load the templates are absent and conversions by them leave
    // their blocks alone.
    templates.clear();
    if (ImportText(folder)) return kNoError;

    const Handle text = toolbox::GetResource(kTextType, kTextId);
    if (text == nullptr) return toolbox::ResourceError();
    Parse(HandleBytes(text));
    // The items hold their own copies of the names, so the text is no longer needed.
    toolbox::ReleaseResource(text);
    return kNoError;
}

// Works from the block's current position and leaves it behind what was converted, so the caller
// can go on from there.
void SwapByTemplate(int templateNumber, ByteSwapper& block) {
    Walk::Apply(Numbered(templateNumber), block);
}

SwapResult SwapBlockToNative(int templateNumber, MutableByteSpan data, ByteOrder fileOrder) {
    return Convert(SwapDirection::ToMemory, Numbered(templateNumber), data, fileOrder);
}

SwapResult SwapBlockToFileOrder(int templateNumber, MutableByteSpan data, ByteOrder fileOrder) {
    return Convert(SwapDirection::ToFile, Numbered(templateNumber), data, fileOrder);
}

SwapResult SwapBlockByName(std::string_view name, MutableByteSpan data, ByteOrder fileOrder) {
    // The temporary pointer lasts until Convert returns, and the set holds the template as well.
    return Convert(SwapDirection::ToMemory, FindTemplate(templates, name).get(), data, fileOrder);
}

SwapResult SwapBlockToFileOrderByName(std::string_view name, MutableByteSpan data,
                                      ByteOrder fileOrder) {
    return Convert(SwapDirection::ToFile, FindTemplate(templates, name).get(), data, fileOrder);
}

}  // namespace kz
