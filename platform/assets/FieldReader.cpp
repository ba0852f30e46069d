/*
 * Fills an object's registered fields from JSON values. ReadInto has the type visit its fields
 * with a Reader, which takes the value of each field's name, checks its kind and stores it; lists
 * and structs recurse with their own Reader. Failures go to the shared resolver, whose Failed
 * state stops further reading, so callers must check it afterwards: fields read before the failure
 * keep their new values.
 */
#include "FieldReader.h"

#include "JsonValues.h"

namespace {
using FieldReader::Child;

// Object mode: each visited field takes the value of its name. Element mode (a list
// element, visited with an empty name): the one value.
class Reader final : public FieldVisitor {
public:
    // One of values and element is set and the other null; Take chooses the mode by element.
    Reader(std::vector<FieldValue>* values, FieldValue* element, FieldResolver& r)
        : _values(values), _element(element), _r(r) {}

    void Visit(const char* n, bool& v) override { Plain(n, v); }
    void Visit(const char* n, int& v) override { Plain(n, v); }
    void Visit(const char* n, float& v) override { Plain(n, v); }
    void Visit(const char* n, double& v) override { Plain(n, v); }
    void Visit(const char* n, Vector2& v) override { Plain(n, v); }
    void Visit(const char* n, Vector3& v) override { Plain(n, v); }
    void Visit(const char* n, Quaternion& v) override { Plain(n, v); }
    void Visit(const char* n, Color& v) override { Plain(n, v); }
    void Visit(const char* n, AnimationCurve& v) override { Plain(n, v); }
    void VisitEnum(const char* n, int& v, int lo, int hi) override {
        FieldValue* f = Take(n);
        if (!f) return;
        // Read into a local first, so a refused number leaves the field as it was.
        int read = 0;
        // Refused rather than narrowed: a value past the enum's storage would wrap into another.
        if (!JsonValues::Read(*f->value, read) || read < lo || read > hi)
            return Wrong(*f, "an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
        v = read;
    }

    void Visit(const char* n, std::string& v) override {
        if (FieldValue* f = Take(n)) {
            if (!f->value->is_string()) return Wrong(*f, "a string");
            v = f->value->get<std::string>();
        }
    }
    void Visit(const char* n, RefAccess& v) override {
        // The returned bool is not needed: the resolver reports a failure itself, and Take sees it
        // through Failed.
        if (FieldValue* f = Take(n)) _r.ResolveRef(*f, v);
    }
    void Visit(const char* n, AssetAccess& v) override {
        if (FieldValue* f = Take(n)) _r.ResolveAsset(*f, v);
    }
    void Visit(const char* n, ListAccess& v) override {
        FieldValue* f = Take(n);
        if (!f) return;
        if (!f->value->is_array()) return Wrong(*f, "a list");
        const Json& arr = *f->value;
        // The list gets its full length before any element is read, so entries after a failing one
        // exist but are not filled. An empty array empties the list.
        v.Resize(arr.size());
        for (size_t i = 0; i < arr.size() && !_r.Failed(); ++i) {
            // The element carries its index in its place, such as "/fields/points/2", and the
            // list's own base, so references inside it start from the same object.
            FieldValue e{"", &arr[i], f->file, Child(f->place, i), f->base};
            Reader element(nullptr, &e, _r);
            v.VisitElement(i, element);
        }
    }
    void Visit(const char* n, StructAccess& v) override {
        FieldValue* f = Take(n);
        if (!f) return;
        if (!f->value->is_object()) return Wrong(*f, "an object of " + v.Type().name + " fields");
        // The nested ReadInto does its own check for unknown names, so a misspelt key inside a
        // struct fails with the struct's type name and its full place.
        auto values = FieldReader::ValuesOf(*f->value, f->file, f->place, f->base);
        FieldReader::ReadInto(v.Type(), v.Data(), values, _r);
    }

private:
    // Returns null for a field without a value and for all fields once the load has failed.
    // Marking the value used is what keeps ReadInto from reporting it as unknown, and lets it go
    // to one field only.
    FieldValue* Take(const char* name) {
        if (_r.Failed()) return nullptr;
        if (_element) {
            _element->used = true;
            return _element;
        }
        for (FieldValue& f : *_values)
            if (!f.used && f.name == name) {
                f.used = true;
                return &f;
            }
        return nullptr;
    }
    template <class T>
    void Plain(const char* name, T& v) {
        if (FieldValue* f = Take(name))
            if (!JsonValues::Read(*f->value, v)) Wrong(*f, JsonValues::Expected(&v));
    }
    void Wrong(const FieldValue& f, const std::string& expected) {
        _r.Fail(*f.file, f.place, "expected " + expected + ", found " + FieldReader::Describe(*f.value));
    }

    std::vector<FieldValue>* _values;
    FieldValue* _element;
    FieldResolver& _r;
};
}  // namespace

namespace FieldReader {
void ReadInto(const TypeInfo& type, void* obj, std::vector<FieldValue>& values, FieldResolver& resolver) {
    Reader reader(&values, nullptr, resolver);
    type.VisitAll(obj, reader);
    // This must come before the search for unused values: after a failure the remaining fields
    // took nothing, so valid values would look unknown.
    if (resolver.Failed()) return;
    for (const FieldValue& f : values)
        if (!f.used) {
            resolver.Fail(*f.file, f.place, type.name + " has no field \"" + f.name + "\"");
            return;
        }
}

// The results point into object and at file, so both must outlive them.
std::vector<FieldValue> ValuesOf(const Json& object, const std::string* file, const std::string& place,
                                 const void* base) {
    std::vector<FieldValue> values;
    values.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it)
        values.push_back({it.key(), &it.value(), file, Child(place, it.key()), base});
    return values;
}

// Escapes as JSON pointers require, one character at a time so an added "~" is not escaped again:
// the key "a/b~c" gives "/a~1b~0c".
std::string Child(const std::string& place, std::string_view key) {
    std::string out = place;
    out += '/';
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string Describe(const Json& v) {
    switch (v.type()) {
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: {
            std::string text = v.get<std::string>();
            // The cut counts bytes and may split a UTF-8 character; the replace handler below then
            // writes U+FFFD where the default one would throw.
            if (text.size() > 40) text = text.substr(0, 40) + "...";
            return "the string " + Json(text).dump(-1, ' ', true, Json::error_handler_t::replace);
        }
        default: return v.dump();  // null, true, 40, 1e+300
    }
}

std::string Child(const std::string& place, size_t index) { return place + "/" + std::to_string(index); }
}  // namespace FieldReader
