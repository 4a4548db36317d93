/*
 * Turns method code and formulas into routines and keeps them for later calls. Code that arrives
 * as content goes through TranslateOnce into ByContent, code known by its resource number goes
 * into ByResource, and a project method or formula also holds on to its own routine. Such a held
 * routine counts only while its generation equals TranslationGeneration, so ForgetTranslatedCode
 * makes them all stale in one step without having to find them.
 */
#include "language/runtime/translations.h"

#include <string>
#include <unordered_map>

#include "db/files/structure_format.h"
#include "language/translation/translator.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/res_file.h"

namespace kz {
namespace {

constexpr size_t kMaxKeptByContent = 512;

std::unordered_map<std::string, RoutinePtr> ByContent;
std::unordered_map<int16_t, RoutinePtr> ByResource;

RoutinePtr TranslateAfresh(std::span<const MethodCode> lines, RoutineKind kind) {
    const std::shared_ptr<Routine> routine = Translate(lines, kind);
    routine->generation = TranslationGeneration;
    return routine;
}

bool IsCurrent(const RoutinePtr& routine, RoutineKind kind) {
    return routine != nullptr && routine->generation == TranslationGeneration &&
           routine->kind == kind;
}

RoutinePtr TranslateOnce(std::span<const MethodCode> lines, RoutineKind kind) {
    ByteWriter key;
    // The kind leads the key, so the same tokens used as a statement and as an expression get
    // separate routines.
    key.U8(static_cast<uint8_t>(kind));
    for (const MethodCode& line : lines) {
        // The length before each line keeps the line boundaries in the key: "ab", "c" and "a",
        // "bc" would otherwise look alike.
        key.U16(static_cast<uint16_t>(line.Tokens().size()));
        key.Bytes(line.Tokens());
    }
    // This must come before the lookup, since clearing destroys the entry that the reference below
    // is bound to.
    if (ByContent.size() >= kMaxKeptByContent) ByContent.clear();
    RoutinePtr& routine = ByContent[std::string(AsText(key.View()))];
    if (routine == nullptr) routine = TranslateAfresh(lines, kind);
    return routine;
}

}  // namespace

uint64_t TranslationGeneration = 0;

void ForgetTranslatedCode() {
    ++TranslationGeneration;
    if (!ByContent.empty()) ByContent.clear();
    if (!ByResource.empty()) ByResource.clear();
}

std::optional<CodeList> LoadMethodCode(int16_t codeId) {
    const Handle resource = ResFileGetResource(kMethodCodeType, codeId);
    if (resource == nullptr) return std::nullopt;
    std::optional<CodeList> code = DecodeCodeList(HandleBytes(resource));
    ResFileMarkPurgeable(resource);
    return code;
}

RoutinePtr TranslationOf(const CodeList& code) {
    return TranslateOnce(code, RoutineKind::Method);
}

RoutinePtr TranslationOf(const MethodCode& formula, FormulaUse use) {
    const RoutineKind kind =
        use == FormulaUse::Statement ? RoutineKind::Statement : RoutineKind::Expression;
    RoutinePtr& routine = formula.Translation();
    if (!IsCurrent(routine, kind)) routine = TranslateOnce({&formula, 1}, kind);
    return routine;
}

const RoutinePtr& TranslateMethod(ProjectMethod& method) {
    if (IsCurrent(method.translation, RoutineKind::Method)) return method.translation;
    if (method.code) return method.translation = TranslateAfresh(*method.code, RoutineKind::Method);
    // Showing an error can yield, after which the row must not be touched.
    const RoutinePtr& routine = TranslationOfResource(method.codeId);
    // A failure is not kept, so the next call tries the resource again.
    if (routine != nullptr) method.translation = routine;
    return routine;
}

const RoutinePtr& TranslationOfResource(int16_t codeId) {
    static const RoutinePtr kNone;
    if (const auto kept = ByResource.find(codeId); kept != ByResource.end()) return kept->second;
    if (const std::optional<CodeList> code = LoadMethodCode(codeId)) {
        // An unordered_map leaves its elements in place as it grows, so the reference holds until
        // the map is cleared.
        return ByResource[codeId] = TranslateAfresh(*code, RoutineKind::Method);
    }
    RaiseErrorWithText(kMethodCodeErrorItem, kResourceNotFound, "#" + std::to_string(codeId));
    return kNone;
}

}  // namespace kz
