// Which conversion each resource type gets. The layer's files and the engine's have a table each,
// because some types are laid out differently in the two.
#include "shell/resources/resource_flipper.h"

#include "foundation/classlib/class_resource_flipper.h"
#include "shell/resources/swap/layouts.h"
#include "shell/resources/swap_templates.h"

namespace kz {
namespace {

// Codes with one space between them.
class TypeList {
public:
    // Not explicit, so that a rule can name its types with a plain string literal.
    constexpr TypeList(const char* codes) : codes_(codes) {}

    // The last code has no space after it, hence the + 1: two codes are 9 characters, and (9 + 1)
    // / 5 is 2. A code that itself ends in a space still needs the separator behind it, as 'ISO '
    // does, or the codes that follow are read from the wrong place.
    constexpr size_t size() const { return (codes_.size() + 1) / kStride; }
    constexpr FourCharCode operator[](size_t i) const {
        return MakeFourCharCode(codes_.substr(i * kStride));
    }
    bool Contains(FourCharCode type) const {
        for (size_t i = 0; i < size(); ++i) {
            if ((*this)[i] == type) return true;
        }
        return false;
    }

private:
    static constexpr size_t kStride = 5;
    std::string_view codes_;
};

struct Rule {
    TypeList types;
    void (*convert)(ByteSwapper& data);
};

// Runs the first rule that lists the type. The result says that a rule was found, not that the
// conversion fitted the data. When it is false the swapper has not moved, so the next table can be
// tried with the same one.
bool ApplyRule(std::span<const Rule> rules, FourCharCode type, ByteSwapper& data) {
    const auto rule =
        std::ranges::find_if(rules, [type](const Rule& one) { return one.types.Contains(type); });
    if (rule != rules.end()) rule->convert(data);
    return rule != rules.end();
}

// Gives ByteSwapper::All the plain function shape that Rule::convert needs.
template <std::integral T>
void Every(ByteSwapper& data) {
    data.All<T>();
}

// A layout of a few numbers: 'w' for 16 bits, 'l' for 32.
void Fields(ByteSwapper& data, std::string_view widths) {
    for (const char width : widths) width == 'w' ? data.Words(1) : data.Longs(1);
}

// The bytes before Offset and behind the last word stay as they are.
template <int Count, size_t Offset = 0>
void Words(ByteSwapper& data) {
    data.Skip(Offset);
    data.Words(Count);
}

void FirstLong(ByteSwapper& data) {
    data.Long();
}

template <int Number>
void Template(ByteSwapper& data) {
    SwapByTemplate(Number, data);
}

// SwapRecord takes RecordSize bytes however many the template covers, so the loop moves on even if
// the template is absent. A shorter rest is left alone: 100 bytes of 'TPKZ' are two records of 44
// and 12 bytes that stay as they are.
template <int Number, size_t RecordSize>
void EveryRecord(ByteSwapper& data) {
    while (data.Remaining() >= RecordSize) SwapRecord(data, Number, RecordSize);
}

template <size_t Offset>
void WordsFrom(ByteSwapper& data) {
    data.Skip(Offset);
    data.All<int16_t>();
}

// 20 words and 2 longs fill the first 48 bytes; what follows is words to the end.
void SwapCustomSettings(ByteSwapper& data) {
    data.Words(20);
    data.Longs(2);
    data.All<int16_t>();
}

void SwapSoundHeader(ByteSwapper& data) {
    Fields(data, "wwwlwwwl");
    data.Words(11);
}

// The records are counted back from the end.
void SwapExternalWindows(ByteSwapper& data) {
    constexpr size_t kRecordSize = 40;
    // The bytes that do not fill a record lie in front: of 90 bytes, 10 are skipped and two
    // records follow. The rest is then a multiple of 40, so the loop ends exactly at 0. In a
    // record just the first long is converted.
    data.Skip(data.Remaining() % kRecordSize);
    while (data.Remaining() > 0) ByteSwapper(data.Direction(), data.Skip(kRecordSize)).Long();
}

void SwapNamedRectangles(ByteSwapper& data) {
    Words<2, 354>(data);
    // The count lies at offset 358, behind 354 bytes and two words. The one call to Word both
    // converts it and gives the number of records.
    data.Repeat(data.Word(), [&] {
        Words<4, sizeof(PString31)>(data);
        data.Skip(2);
    });
}

void SwapStructureHeader(ByteSwapper& data) {
    constexpr size_t kLeastSize = 10;
    // A shorter block is left unconverted, though ApplyRule still reports it as handled.
    if (data.Remaining() >= kLeastSize) Template<11>(data);
}

// Those that no rule names are plain bytes, and being listed keeps a file's own procedure off them.
constexpr TypeList kProgramTypes =
    "Micn Byte TEST LANG FOKZ CCKZ ICN* CODE CUST INTK TRIC TRI2 TRI# TR2# UPdt "
    "INKZ COM# KRec Cach SYNT KSTK COL# FON# THM# ISO  w2mT ExtW WEDD KBNX BBOX "
    "itl1 KZTY KZKZ nCom RCTX none Swap Look snd  xxxx \x8B\x58\x96\xBF CALC CLAC Styl STyl "
    "Stl# KZK# HEKZ ENKZ STIP WNDX StyS TAB# SCD# FGps FGls FGpp FGlp FGdl FGS# "
    "FGb# FGa# FSt# cckz vers TFLT SPC# KZTE KZte KZEX KZPX KBND KBNX CFLT FLT2 "
    "FLTR FLTX Oblk C_PR C_Pm C_mn @FNT APRM EPRM MMBR MITM xPRM WNDD PREF EMap "
    "#GRP Comm NUM# Tmpl CHR# MSTL DPRF dLST xMAP EtiK mem! offs tim! expl Html "
    "TBar TXT# WKCA WKTA uset char lowr uppr sort diac uprn lwrn upra lwra uwin "
    "winu umac macu TIPS FPUT FGET FMAP XPRF BLFI XCAT XCOM XKEY DOCK XDOK XBAR "
    "XMBA XMBU XKLI XTXT XBUT XEDT XDRP XMNU XICO XCCH XCHK XRAD XDLN XDLC XTH# "
    "XTHM XPRO bprf x001 KZT5 PRLA fnum fsiz TOOL MBKZ MMKZ KZSH VEKZ euro TEV* "
    "PDM* BROM";

// ResourceFlipper hands these to FlipClassResource before it looks at kLayerRules, so a rule for
// one of them there would have no effect.
constexpr TypeList kClassLibraryTypes =
    "uset char lowr uppr sort diac uprn lwrn upra lwra uwin winu umac macu TIPS "
    "FPUT FGET FMAP XPRF BLFI XCAT XCOM XKEY DOCK XDOK XBAR XMBA XMBU XKLI XTXT "
    "XBUT XEDT XDRP XMNU XICO XCCH XCHK XRAD XDLN XDLC XTH# XTHM XPRO";

// Shared by both sides: tried after kEngineRules for the engine, and through SwapByTemplateType
// for the layer.
constexpr Rule kTemplateRules[] = {
    {"SYNT", SwapCommandSyntax}, {"ENKZ", Template<21>},  {"StyS", Template<116>},
    {"SCD#", Template<118>},     {"TAB#", Template<120>}, {"FGps", Template<123>},
    {"FGS#", Template<125>},     {"FGls", Template<126>}, {"FGpp", Template<127>},
    {"FGlp", Template<128>},     {"FGdl", Template<129>}, {"FGb#", Template<134>},
    {"FGa#", Template<137>},
};

// Templates that a structure's resources never get.
constexpr Rule kLayerTemplateRules[] = {
    {"CUST", Template<51>},  {"KBNX", Template<53>},  {"Item", Template<110>},
    {"FOCU", Template<111>}, {"CLAC", Template<112>},
};

// A type missing here goes on to SwapByTemplateType, and stays plain bytes if no template is
// listed for it either. Rows cannot be shared blindly with kEngineRules: 'VEKZ' is two words here
// but words to the end there.
constexpr Rule kLayerRules[] = {
    {"Micn LANG INTK TRI2 TR2# INKZ KRec COL# nCom \x8B\x58\x96\xBF WNDX C_PR C_Pm @FNT APRM "
     "EPRM WNDD EMap #GRP expl x001 MBKZ",
     Every<int16_t>},
    {"Cach KZTY KZKZ mem! offs tim! TBar", Every<int32_t>},
    {"euro", Every<int64_t>},
    {"CHR# THM# KZK# TXT# FLT2 FLTR FLTX", Words<1>},
    {"VEKZ", Words<2>},
    {"PREF vers", Words<3>},
    {"MSTL", Words<6>},
    {"EtiK", Words<8>},
    {"Styl STyl MMKZ", Words<1, sizeof(PString31)>},
    {"KZSH KSTK fnum fsiz", FirstLong},
    {"TOOL", [](ByteSwapper& data) { Fields(data, "wllllll"); }},
    {"CUST", SwapCustomSettings},
    {"snd ", SwapSoundHeader},
    {"ExtW", SwapExternalWindows},
    {"WKCA", WordsFrom<288>},
    {"WKTA", SwapNamedRectangles},
    {"KBNX KBND", SwapKbnxResource},
    {"MITM", SwapMitmResource},
    {"MMBR", SwapMmbrResource},
    {"FOKZ", SwapFormResource},
    {"CCKZ cckz", SwapFormCodeList},
    {"Stl#", SwapStyleList},
};

// Tried before kTemplateRules and ConvertUnlisted. A type that begins with f, l, m, x or F must be
// in one of the two tables to escape the test by its letter: 'fnum' would otherwise be accepted at
// 48 bytes only.
constexpr Rule kEngineRules[] = {
    // Listed so that it does not go by its first letter.
    {"form", [](ByteSwapper&) {}},
    {"DBPR FOR# LAYc LIBA MBKZ POSW PRO# VEKZ enu  expl exru fbo_ pass proc rex1 schd "
     "stru x001 xfon",
     Every<int16_t>},
    {"KZKZ XCXC grac mem! offs tim!", Every<int32_t>},
    {"CPEL TRHE afgn cmps cook creg cset dusr fnum fsiz shpr tmpm umod wcgi wgen "
     "wjsc wlog wpas wpgc wprs wvar xchr",
     FirstLong},
    {"PICT MEPI", Words<5>},
    {"PRKZ", SwapStructureHeader},
    {"FIKZ", Template<13>},
    {"TFKZ", Template<15>},
    {"LEKZ", Template<19>},
    {"WLKZ", Template<23>},
    {"MENK", Template<35>},
    {"BAKZ", Template<37>},
    {"STKZ", Template<43>},
    {"TPKZ", EveryRecord<16, 44>},
    {"LiHe", EveryRecord<17, 18>},
    {"FOKZ", SwapFormResource},
    {"CCKZ cckz", SwapFormCodeList},
    {"Styl", SwapStyleList},
    {"PAKZ", SwapUserResource},
    {"KZHE BAHE CCHE FIHE FOHE GRHE IHHE MEHE", SwapHelpResource},
    {"NAM#", SwapNameList},
    {"PIC#", SwapPictureIndex},
    {"clut", SwapColorTable},
    {"FON#", SwapFontList},
    {"plpr", [](ByteSwapper& data) { Fields(data, "lwwll"); }},
    {"PIWZ", [](ByteSwapper& data) { Fields(data, "llwwww"); }},
};

// Families of types are known by their first letters and their size.
bool ConvertUnlisted(FourCharCode type, ByteSwapper& data) {
    const std::string letters = FourCharCodeText(type);
    // The size must match exactly; if not, the result is false and the data is untouched.
    const auto ifSized = [&](size_t size, void (*convert)(ByteSwapper&)) {
        if (data.Remaining() != size) return false;
        convert(data);
        return true;
    };

    // There is no return here: the switch below gives true for 'Q'.
    if (letters.starts_with("QT")) Fields(data, "lllllwllll");
    // Nothing is converted. On the way to the file the block must be one length-prefixed string
    // that fills it: a first byte of 5 needs 6 bytes in all.
    if (letters.starts_with("Fi")) {
        return data.Direction() == SwapDirection::ToMemory ||
               data.Remaining() == data.Peek<uint8_t>() + size_t{1};
    }
    switch (letters.front()) {
        case 'f': return ifSized(48, Template<33>);
        case 'l': return ifSized(14, Every<int16_t>);
        case 'm':
        case 'x': return ifSized(8, Every<int16_t>);
        case 'F': return false;
        default: return true;
    }
}

// The first table that knows the type ends the search. False can come from ConvertUnlisted alone,
// as the other two then had no rule.
bool ConvertEngineResource(FourCharCode type, ByteSwapper data) {
    return ApplyRule(kEngineRules, type, data) || ApplyRule(kTemplateRules, type, data) ||
           ConvertUnlisted(type, data);
}

}  // namespace

// A code's position in kProgramTypes is the index that ResourceFlipper takes, so a code inserted
// in the middle renumbers those behind it. The table is static, so the span stays valid.
std::span<const FourCharCode> ResourceTypeTable() {
    static constexpr auto kTable = [] {
        std::array<FourCharCode, kProgramTypes.size()> table{};
        for (size_t i = 0; i < table.size(); ++i) table[i] = kProgramTypes[i];
        return table;
    }();
    return kTable;
}

// typeIndex must be below the table's size. Index 4, for example, is 'FOKZ', which is no class
// library type, so kLayerRules sends it to SwapFormResource.
void ResourceFlipper(SwapDirection direction, size_t typeIndex, MutableByteSpan data) {
    const FourCharCode type = ResourceTypeTable()[typeIndex];
    ByteSwapper swapper(direction, data);
    if (kClassLibraryTypes.Contains(type)) {
        FlipClassResource(direction, type, static_cast<int32_t>(data.size()), data.data());
    } else if (!ApplyRule(kLayerRules, type, swapper)) {
        SwapByTemplateType(direction, type, data);
    }
}

// Data that is already in native order counts as converted and is not looked at.
bool ResConvertToNative(ByteOrder fileOrder, FourCharCode type, MutableByteSpan data) {
    return fileOrder == kNativeOrder ||
           ConvertEngineResource(type, {SwapDirection::ToMemory, data});
}

bool ResConvertToFile(ByteOrder fileOrder, FourCharCode type, MutableByteSpan data) {
    return fileOrder == kNativeOrder || ConvertEngineResource(type, {SwapDirection::ToFile, data});
}

void SwapByTemplateType(SwapDirection direction, FourCharCode type, MutableByteSpan data) {
    ByteSwapper swapper(direction, data);
    // 'CUST' and 'KBNX' are in kLayerRules too, which ResourceFlipper tries first, so their
    // templates here serve direct callers of this function. A type in neither table is left as it
    // is, without a report.
    if (!ApplyRule(kTemplateRules, type, swapper)) ApplyRule(kLayerTemplateRules, type, swapper);
}

}  // namespace kz
