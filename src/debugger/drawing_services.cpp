#include "debugger/drawing_services.h"

#include "language/code/vocabulary.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"

namespace kz {
namespace {

constexpr std::string_view kCut = "...";

std::string Bracketed(std::string_view name, PStringView suffix) {
    return std::string(GetSyntaxText(SyntaxText::OpenTable))
        .append(name)
        .append(GetSyntaxText(SyntaxText::CloseTable))
        .append(suffix);
}

}  // namespace

void DrawCachedPicture(const Rect& rect, int pictureId) {
    if (const Handle picture = TbGetPicture(pictureId)) TbDrawPicture(picture, rect);
}

TextFace FitBracketedName(std::string& text, PStringView name, PStringView suffix,
                          int maximumWidth) {
    text = Bracketed(name, suffix);
    if (TbTextWidth(text) <= maximumWidth) return CurrentPort().text.face;

    const TextFace condensed =
        static_cast<TextFace>((CurrentPort().text.face & ~kBoldFace) | kCondensedFace);
    TbTextFace(condensed);
    for (std::string kept(name); TbTextWidth(text) > maximumWidth && !kept.empty();) {
        kept.pop_back();
        text = Bracketed(kept + std::string(kCut), suffix);
    }
    return condensed;
}

}  // namespace kz
