// The process-wide font records of the drawing ports: one per face, pixel height and style, with
// the font's metrics and its character widths measured once. A port keeps the record of its
// current font; a record stays while any port uses it, and the least recently used of the others
// may make room for new ones.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/classlib/base_object.h"

namespace kz {

class Font;

class CachedFont final : public BaseObject {
public:
    CachedFont(std::string face, int16_t pixelHeight, uint8_t style);
    ~CachedFont() override;

    const std::string& GetFace() const { return face_; }
    int16_t GetPixelHeight() const { return pixelHeight_; }
    uint8_t GetStyle() const { return style_; }
    // The font the record stands for, made on first use.
    Font& GetFont();
    // -1 until measured.
    int16_t ascent = -1;
    int16_t descent = -1;
    int16_t leading = -1;
    uint32_t usageStamp = 0;

    // The advance of one character, measured once.
    uint16_t CharWidth(char16_t character);

    // How many ports hold the record as their current font.
    void AddUser() { ++users_; }
    void RemoveUser() { --users_; }
    bool IsUsed() const { return users_ > 0; }

private:
    std::string face_;
    int16_t pixelHeight_;
    uint8_t style_;
    std::shared_ptr<Font> font_;
    int32_t users_ = 0;
    std::array<std::unique_ptr<std::array<uint16_t, 256>>, 256> widthPages_;
};

// The record for the face, pixel height and style, made when missing.
CachedFont* FindOrAddCachedFont(const std::string& face, int16_t pixelHeight, uint8_t style);
// How many records there are, and the end of them all at shutdown; records still used by a port
// are kept.
size_t CountCachedFonts();
void ForgetCachedFonts();

// Above this many records, one that no port uses and that was last used more than a minute after
// start-up makes room for a new one.
constexpr size_t kCachedFontLimit = 24;
constexpr uint32_t kEvictableStamp = 3600;

}  // namespace kz
