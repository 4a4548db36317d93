// A library that offers resources, as a module of the operating system would.
#include "platform/win32/libraries.h"

namespace {

constexpr uint8_t kNumbered[] = {'1', '0', '1'};
constexpr uint8_t kAbout[] = {'a', 'b', 'o', 'u', 't'};
constexpr uint8_t kDigit[] = {'d'};
constexpr uint8_t kLogo[] = {'l', 'o', 'g', 'o'};

}  // namespace

extern "C" const kz::win32::ModuleResource KZModuleResources[] = {{"TEXT", "#101", kNumbered},
                                                                  {"TEXT", "ABOUT", kAbout},
                                                                  {"_1ABC", "128", kDigit},
                                                                  {"#2", "LOGO", kLogo},
                                                                  {}};
