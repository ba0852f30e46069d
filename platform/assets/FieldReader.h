#pragma once
// Reads values from a data file into the registered fields of a component, data asset or
// nested struct. Every value is checked against its field's kind; references and assets
// are handed to a resolver. The first mismatch fails the load.
#include <string>
#include <string_view>
#include <vector>

#include "Json.h"
#include "platform/core/Reflection.h"

// One value of a data file bound for the field of that name.
struct FieldValue {
    std::string name;
    const Json* value = nullptr;
    const std::string* file = nullptr;  // the file's name, for messages
    std::string place;                  // where in the file, a JSON pointer
    const void* base = nullptr;         // what "ref" paths start from (the resolver knows)
    bool used = false;
};

class FieldResolver {
public:
    virtual ~FieldResolver() = default;
    // The first failure is reported; a failed load gives none.
    virtual void Fail(const std::string& file, const std::string& place, std::string_view what) = 0;
    virtual bool Failed() const = 0;
    // Set the field from the value; on failure report it and return false.
    virtual bool ResolveRef(const FieldValue& value, RefAccess& field) = 0;
    virtual bool ResolveAsset(const FieldValue& value, AssetAccess& field) = 0;
};

namespace FieldReader {
// Reads every value into obj's fields of type, then fails on a value that no field took
// ("unknown field"). Fields without a value keep what they hold.
// obj is the erased object of FieldOwner (Reflection.h).
void ReadInto(const TypeInfo& type, void* obj, std::vector<FieldValue>& values, FieldResolver& resolver);
// The values of a JSON object, each bound for the field named by its key.
std::vector<FieldValue> ValuesOf(const Json& object, const std::string* file, const std::string& place,
                                 const void* base);
// "a string", "an array", ... for messages.
std::string Describe(const Json& value);
// A JSON pointer one step further down.
std::string Child(const std::string& place, std::string_view key);
std::string Child(const std::string& place, size_t index);
}  // namespace FieldReader
