#include "support/accented_keys.h"

// Xlib's macros (ResultCode, None, Bool) clash with our names, so it is seen by this file alone.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <iterator>

namespace kz::test {
namespace {

// The accented letters that tests type, each with its capital. The server's own keyboard has none
// of them, and a tool typing one binds it to a spare key for the moment of the press only: a
// program that reads the keyboard's map a little late, as a loaded machine makes it, then finds
// the key unbound and loses the letter. Bound for good before any program starts, they are
// typed like any other.
constexpr KeySym kAccentedLetters[][2] = {
    {XK_odiaeresis, XK_Odiaeresis}, {XK_adiaeresis, XK_Adiaeresis}, {XK_udiaeresis, XK_Udiaeresis},
    {XK_eacute, XK_Eacute},         {XK_egrave, XK_Egrave},         {XK_agrave, XK_Agrave},
    {XK_ccedilla, XK_Ccedilla},     {XK_ssharp, XK_ssharp},
};

}  // namespace

bool BindAccentedLetters(const std::string& display) {
    Display* server = XOpenDisplay(display.c_str());
    if (server == nullptr) return false;
    int first = 0;
    int last = 0;
    XDisplayKeycodes(server, &first, &last);
    int perKey = 0;
    KeySym* map =
        XGetKeyboardMapping(server, static_cast<KeyCode>(first), last - first + 1, &perKey);
    size_t bound = 0;
    for (int code = last; code >= first && bound < std::size(kAccentedLetters); --code) {
        const KeySym* symbols =
            map + static_cast<size_t>(code - first) * static_cast<size_t>(perKey);
        if (std::any_of(symbols, symbols + perKey,
                        [](KeySym symbol) { return symbol != NoSymbol; }))
            continue;
        KeySym letter[2] = {kAccentedLetters[bound][0], kAccentedLetters[bound][1]};
        XChangeKeyboardMapping(server, code, 2, letter, 1);
        ++bound;
    }
    XFree(map);
    XSync(server, False);
    XCloseDisplay(server);
    return bound == std::size(kAccentedLetters);
}

}  // namespace kz::test
