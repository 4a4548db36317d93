// The classes that hold a String's characters: a buffer of someone else's, a buffer inside the
// object, or a handle. Text255 is the usual scratch text.
#pragma once

#include <type_traits>

#include "foundation/classlib/text/string.h"

namespace kz {

template <TextEncoding Encoding>
using TextUnit = std::conditional_t<Encoding == TextEncoding::Wide, char16_t, uint8_t>;

// Over a buffer of capacity + 2 units, which must outlive it: the length, the characters, a zero.
template <TextEncoding Encoding>
class FixedString : public String {
public:
    using Unit = TextUnit<Encoding>;

    FixedString(Unit* buffer, int32_t capacity, InitialContents contents);
    FixedString& operator=(const FixedString& other) {
        Assign(other);
        return *this;
    }
    using String::operator=;

    Unit* GetBuffer() const { return buffer_; }

    // A second view of the same buffer.
    std::unique_ptr<String> CloneString() const override;
    bool IsGrowable() const override { return false; }
    int32_t GetLength() const override;
    [[nodiscard]] bool SetLength(int32_t length) override;
    void ClearText(SpareRoom room = SpareRoom::Keep) override;

protected:
    uint8_t* Units() const override { return reinterpret_cast<uint8_t*>(buffer_ + 1); }

private:
    Unit* buffer_;
};

// Bare 8-bit text is taken to be in the Windows code page.
template <TextEncoding Encoding, int32_t Capacity>
class InlineString final : public FixedString<Encoding> {
public:
    InlineString() : FixedString<Encoding>(units_, Capacity, InitialContents::Keep) {}
    InlineString(const InlineString& other) : InlineString() { this->Assign(other); }
    InlineString(const String& other) : InlineString() { this->Assign(other); }
    InlineString(const char* text) : InlineString() { this->SetCText(text); }
    InlineString(std::string_view text, TextEncoding codePage) : InlineString() {
        this->SetBytes(text.data(), 0, static_cast<int32_t>(text.size()), codePage);
    }

    InlineString& operator=(const InlineString& other) {
        return *this = static_cast<const String&>(other);
    }
    InlineString& operator=(const String& other) {
        this->Assign(other);
        return *this;
    }
    InlineString& operator=(const char* text) {
        this->SetCText(text);
        return *this;
    }

    std::unique_ptr<String> CloneString() const override {
        return std::make_unique<InlineString>(*this);
    }

private:
    TextUnit<Encoding> units_[Capacity + 2] = {};
};

enum class HandleOwner { String, Caller };

// The handle holds the characters and one zero unit, and is resized at every change of length.
template <TextEncoding Encoding>
class HandleString final : public String {
public:
    HandleString();
    HandleString(const HandleString& other) : HandleString() { CopyHandle(other); }
    HandleString(const String& other) : HandleString() { Assign(other); }
    HandleString(Handle text, HandleOwner owner);
    ~HandleString() override { ReleaseHandle(); }
    HandleString& operator=(const HandleString& other) {
        Assign(other);
        return *this;
    }
    using String::operator=;

    // Takes a duplicate of the other's handle; false, and no change, without memory.
    bool CopyHandle(const HandleString& other);

    std::unique_ptr<String> CloneString() const override;
    bool IsGrowable() const override { return true; }
    int32_t GetLength() const override { return length_; }
    [[nodiscard]] bool SetLength(int32_t length) override;
    void ClearText(SpareRoom room = SpareRoom::Keep) override;
    void* LockChars() override;
    void UnlockChars() override;

private:
    uint8_t* Units() const override { return handle_ ? *handle_ : nullptr; }
    void ReleaseHandle();

    Handle handle_;  // null only while memory is short
    HandleOwner owner_;
    int32_t length_;
};

using MacFixedString = FixedString<TextEncoding::Mac>;
using WinFixedString = FixedString<TextEncoding::Windows>;
using WideFixedString = FixedString<TextEncoding::Wide>;

using MacHandleString = HandleString<TextEncoding::Mac>;
using WinHandleString = HandleString<TextEncoding::Windows>;
using WideHandleString = HandleString<TextEncoding::Wide>;

using MacText4 = InlineString<TextEncoding::Mac, 4>;
using MacText8 = InlineString<TextEncoding::Mac, 8>;
using MacText15 = InlineString<TextEncoding::Mac, 15>;
using MacText31 = InlineString<TextEncoding::Mac, 31>;
using MacText63 = InlineString<TextEncoding::Mac, 63>;
using MacText80 = InlineString<TextEncoding::Mac, 80>;
using MacText255 = InlineString<TextEncoding::Mac, 255>;

using WinText4 = InlineString<TextEncoding::Windows, 4>;
using WinText8 = InlineString<TextEncoding::Windows, 8>;
using WinText15 = InlineString<TextEncoding::Windows, 15>;
using WinText31 = InlineString<TextEncoding::Windows, 31>;
using WinText63 = InlineString<TextEncoding::Windows, 63>;
using WinText80 = InlineString<TextEncoding::Windows, 80>;
using WinText255 = InlineString<TextEncoding::Windows, 255>;

using WideText4 = InlineString<TextEncoding::Wide, 4>;
using WideText8 = InlineString<TextEncoding::Wide, 8>;
using WideText15 = InlineString<TextEncoding::Wide, 15>;
using WideText31 = InlineString<TextEncoding::Wide, 31>;
using WideText40 = InlineString<TextEncoding::Wide, 40>;
using WideText63 = InlineString<TextEncoding::Wide, 63>;
using WideText80 = InlineString<TextEncoding::Wide, 80>;
using Text255 = InlineString<TextEncoding::Wide, 255>;

// An empty string; the fixed kinds give 255 characters. Null for any other number.
std::unique_ptr<String> NewStringOfStorageKind(StorageKind kind);

}  // namespace kz
