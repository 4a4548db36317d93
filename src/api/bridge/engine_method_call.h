// A call of one of the application's project methods, by name, from the class library:
//
//   EngineMethodCall twice(Text255("Twice"));
//   const LongValueBox number(21);
//   std::unique_ptr<ValueBase> result = twice.Call({&number});   // 42, as the method answers
//
// The method is looked up when first called, and again on each later call while it is not found.
// The arguments are the caller's: the call reads them and keeps none. A call runs the method in
// the running process, and so can yield.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/classlib/base_object.h"
#include "foundation/classlib/text/strings.h"

namespace kz {

class ValueBase;

class EngineMethodCall final : public BaseObject {
public:
    explicit EngineMethodCall(const String& methodName);
    ~EngineMethodCall() override;

    // The method's result as a new value of the caller's; null when no project method has the
    // name, or its result is of a kind the class library has no value for.
    std::unique_ptr<ValueBase> Call(std::initializer_list<const ValueBase*> arguments);
    // The same, without the result.
    void Run(std::initializer_list<const ValueBase*> arguments);

private:
    enum class Result { Wanted, Dropped };
    std::unique_ptr<ValueBase> Invoke(std::initializer_list<const ValueBase*> arguments,
                                      Result result);
    bool FindMethod();

    Text255 name_;
    int32_t number_ = 0;
    std::vector<const ValueBase*> arguments_;
};

}  // namespace kz
