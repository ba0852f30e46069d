#include "DataFile.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <type_traits>
#include <vector>

namespace {
struct Position {
    size_t line = 1, column = 1;
};

Position PositionOf(std::string_view text, size_t offset) {
    Position p;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

std::string At(std::string_view name, Position p, std::string_view what) {
    return std::string(name) + ", line " + std::to_string(p.line) + ", column " + std::to_string(p.column) + ": " +
           std::string(what);
}

// The offset of the first bracket that opens one level too many, or npos.
size_t FindTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > DataFile::kMaxNesting) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

// nlohmann's messages start with "[json.exception...] parse error at line L, column C: ".
std::string Reason(const char* what) {
    std::string_view s(what);
    if (size_t col = s.find("column "); col != std::string_view::npos)
        if (size_t colon = s.find(": ", col); colon != std::string_view::npos) return std::string(s.substr(colon + 2));
    if (s.size() > 0 && s[0] == '[')
        if (size_t close = s.find("] "); close != std::string_view::npos) return std::string(s.substr(close + 2));
    return std::string(s);
}

std::string Scalar(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

void Compact(const Json& v, std::string& out) {
    if (v.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& e : v) {
            if (!first) out += ", ";
            first = false;
            Compact(e, out);
        }
        out += ']';
    } else if (v.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            out += Scalar(Json(it.key()));
            out += ": ";
            Compact(it.value(), out);
        }
        out += '}';
    } else {
        out += Scalar(v);
    }
}

constexpr size_t kLineWidth = 88;

void Pretty(const Json& v, size_t indent, std::string& out) {
    std::string one;
    Compact(v, one);
    if (!v.is_structured() || v.empty() || indent + one.size() <= kLineWidth) {
        out += one;
        return;
    }
    std::string pad(indent + 2, ' ');
    out += v.is_array() ? "[\n" : "{\n";
    size_t i = 0, n = v.size();
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        out += pad;
        if (v.is_object()) {
            out += Scalar(Json(it.key()));
            out += ": ";
        }
        Pretty(it.value(), indent + 2, out);
        if (i + 1 < n) out += ',';
        out += '\n';
    }
    out.append(indent, ' ');
    out += v.is_array() ? ']' : '}';
}

// Builds the value as the library's own reader does, straight from its events, and stops at
// a key that its object already has or at a bracket one level too deep (nothing is thrown).
class Builder {
public:
    explicit Builder(Json& root) : _root(root) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(Json::number_integer_t v) { return Add(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Add(v); }
    bool number_float(Json::number_float_t v, const std::string&) { return Add(v); }
    bool string(std::string& v) { return Add(std::move(v)); }
    bool binary(Json::binary_t& v) { return Add(std::move(v)); }
    bool start_object(size_t) { return Open(Json::value_t::object); }
    bool start_array(size_t) { return Open(Json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& k) {
        // Objects are short, and the ordered map searches its keys in order anyway.
        auto [it, added] = _open.back()->get_ptr<Json::object_t*>()->emplace(k, nullptr);
        if (!added) {
            duplicate = std::move(k);
            return false;
        }
        _element = &it->second;
        return true;
    }
    template <class Exception>
    bool parse_error(size_t, const std::string&, const Exception& e) {
        error = e.what();
        if constexpr (std::is_same_v<Exception, Json::parse_error>) byte = e.byte;
        else byte = std::nullopt;
        return false;
    }

    std::optional<std::string> duplicate;
    bool tooDeep = false;
    std::string error;              // the library's message, when the text is malformed
    std::optional<size_t> byte;     // where it stopped, for a syntax error

private:
    template <class V>
    Json* Add(V&& v) {
        if (_open.empty()) {
            _root = Json(std::forward<V>(v));
            return &_root;
        }
        Json& parent = *_open.back();
        if (parent.is_array()) {
            auto& array = *parent.get_ptr<Json::array_t*>();
            array.emplace_back(std::forward<V>(v));
            return &array.back();
        }
        *_element = Json(std::forward<V>(v));
        return _element;
    }
    bool Open(Json::value_t kind) {
        if (_open.size() >= static_cast<size_t>(DataFile::kMaxNesting)) {
            tooDeep = true;
            return false;
        }
        Json* opened = Add(kind);
        // Room for the few entries most objects and arrays of our files hold (a vector, a
        // colour, a component's type and fields), instead of growing one entry at a time.
        if (kind == Json::value_t::object) opened->get_ptr<Json::object_t*>()->reserve(kTypicalEntries);
        else opened->get_ptr<Json::array_t*>()->reserve(kTypicalEntries);
        _open.push_back(opened);
        return true;
    }
    bool Close() {
        _open.pop_back();
        return true;
    }

    static constexpr size_t kTypicalEntries = 4;
    Json& _root;
    std::vector<Json*> _open;  // the arrays and objects being filled, innermost last
    Json* _element = nullptr;  // the value of the key just read
};
}  // namespace

namespace DataFile {
bool Parse(std::string_view text, std::string_view name, Json& out, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = std::string(name) + ": larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    Json parsed;
    Builder builder(parsed);
    if (Json::sax_parse(text.data(), text.data() + text.size(), &builder)) {
        out = std::move(parsed);
        return true;
    }
    // Nesting too deep is named first, wherever it lies, before any other fault.
    if (size_t deep = FindTooDeep(text); deep != std::string_view::npos) {
        error = At(name, PositionOf(text, deep), "nested deeper than " + std::to_string(kMaxNesting) + " levels");
    } else if (builder.duplicate) {
        error = std::string(name) + ": the key " + Scalar(Json(*builder.duplicate)) + " appears twice in one object";
    } else if (builder.byte) {
        const size_t byte = *builder.byte;
        error = At(name, PositionOf(text, byte > 0 ? byte - 1 : 0), "malformed JSON: " + Reason(builder.error.c_str()));
    } else {
        error = std::string(name) + ": malformed JSON: " + Reason(builder.error.c_str());
    }
    return false;
}

ReadResult Read(const std::filesystem::path& file, std::string_view name, Json& out, std::string& error) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return ReadResult::Missing;
    if (!std::filesystem::is_regular_file(status)) {
        error = std::string(name) + ": not a file";
        return ReadResult::Failed;
    }
    // Sized before it is read, so an oversized file costs nothing to refuse.
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) size = 0;  // read to its end all the same
    if (size > kMaxBytes) {
        error = std::string(name) + ": larger than " + std::to_string(kMaxBytes) + " bytes";
        return ReadResult::Failed;
    }
    std::string text;
    bool read = false;
    try {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            // In one piece at the size just seen; whatever the file grew by since comes after.
            text.resize(static_cast<size_t>(size));
            in.read(text.data(), static_cast<std::streamsize>(text.size()));
            text.resize(static_cast<size_t>(in.gcount()));
            if (!in.eof() && !in.bad()) text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            read = !in.bad();
        }
    } catch (const std::exception&) {  // a read error deep in the stream
        read = false;
    }
    if (!read) {
        error = std::string(name) + ": cannot be read";
        return ReadResult::Failed;
    }
    return Parse(text, name, out, error) ? ReadResult::Ok : ReadResult::Failed;
}

std::string Format(const Json& value) {
    std::string out;
    Pretty(value, 0, out);
    out += '\n';
    return out;
}
}  // namespace DataFile
