/*
 * Turns a reflected object into JSON by letting its TypeInfo walk the fields with a visitor that
 * stores one value per visit. Simple values go in directly, floats, vectors, colours and curves
 * through JsonValues, references and assets through the caller's FieldNamer. Lists and structs
 * recurse: a list runs a new Writer for each element, a struct calls FieldWriter::Write again and
 * nests the object it returns.
 */
#include "FieldWriter.h"

#include "JsonValues.h"
#include "platform/core/AnimationCurve.h"

namespace {
// Object mode: each field becomes a key of *object. Element mode (a list element, visited
// with an empty name): the value goes to *element.
class Writer final : public FieldVisitor {
public:
    Writer(Json* object, Json* element, FieldNamer& namer) : _object(object), _element(element), _namer(namer) {}

    void Visit(const char* n, bool& v) override { Put(n, v); }
    void Visit(const char* n, int& v) override { Put(n, v); }
    void Visit(const char* n, float& v) override { Put(n, JsonValues::Write(v)); }
    void Visit(const char* n, double& v) override { Put(n, v); }
    void Visit(const char* n, std::string& v) override { Put(n, v); }
    void Visit(const char* n, Vector2& v) override { Put(n, JsonValues::Write(v)); }
    void Visit(const char* n, Vector3& v) override { Put(n, JsonValues::Write(v)); }
    void Visit(const char* n, Quaternion& v) override { Put(n, JsonValues::Write(v)); }
    void Visit(const char* n, Color& v) override { Put(n, JsonValues::Write(v)); }
    void Visit(const char* n, AnimationCurve& v) override { Put(n, JsonValues::Write(v)); }
    // An enum is stored as its integer. The two further arguments are not used, so no range is
    // checked on the way out.
    void VisitEnum(const char* n, int& v, int, int) override { Put(n, v); }
    void Visit(const char* n, RefAccess& v) override { Put(n, _namer.NameRef(v.Get())); }
    void Visit(const char* n, AssetAccess& v) override { Put(n, _namer.NameAsset(v.Get())); }
    void Visit(const char* n, ListAccess& v) override {
        Json list = Json::array();
        for (size_t i = 0, count = v.Size(); i < count; ++i) {
            // A fresh null value per element: one that the visit does not write stays null and
            // still takes its place in the array, so positions match the list.
            Json e;
            Writer w(nullptr, &e, _namer);
            v.VisitElement(i, w);
            list.push_back(std::move(e));
        }
        Put(n, std::move(list));
    }
    void Visit(const char* n, StructAccess& v) override { Put(n, FieldWriter::Write(v.Type(), v.Data(), _namer)); }

private:
    void Put(const char* name, Json value) {
        // _element decides the mode, and name is ignored when it is set, so _object may be null
        // then.
        if (_element) *_element = std::move(value);
        else (*_object)[name] = std::move(value);
    }
    Json* _object;
    Json* _element;
    FieldNamer& _namer;
};
}  // namespace

namespace FieldWriter {
Json Write(const TypeInfo& type, void* obj, FieldNamer& namer) {
    Json out = Json::object();
    Writer w(&out, nullptr, namer);
    type.VisitAll(obj, w);
    return out;
}
}  // namespace FieldWriter
