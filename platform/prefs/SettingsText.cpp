/*
 * Turns settings into JSON text and back. Reading is driven by events: the parser calls the reader
 * for each token, and a handler that returns false stops the parse with the cause kept in _error.
 * Values collect in a local map that reaches the caller only once the whole text is accepted.
 */
#include "SettingsText.h"

#include <climits>
#include <nlohmann/json.hpp>
#include <utility>

namespace {
using Values = SettingsValues;

class SettingsReader : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit SettingsReader(Values& out) : _out(out) {}
    const std::string& Error() const { return _error; }
    bool SawObject() const { return _sawObject; }

    bool null() override { return Fail("a null value"); }
    bool boolean(bool) override { return Fail("a boolean value"); }
    bool number_integer(number_integer_t v) override {
        if (v < INT_MIN || v > INT_MAX) return Fail("a value outside the integer range");
        return Store(static_cast<int>(v));
    }
    // The parser reports integers without a minus sign here and negative ones through
    // number_integer, so both check the range: 2147483648 is refused, -2147483648 passes.
    bool number_unsigned(number_unsigned_t v) override {
        if (v > static_cast<number_unsigned_t>(INT_MAX)) return Fail("a value outside the integer range");
        return Store(static_cast<int>(v));
    }
    // 1.0 and 1e3 arrive here too, so a whole number written with a point or exponent is refused.
    bool number_float(number_float_t, const string_t&) override { return Fail("a value that is not an integer"); }
    bool string(string_t&) override { return Fail("a text value"); }
    bool binary(binary_t&) override { return Fail("a binary value"); }
    bool start_object(std::size_t) override {
        if (_sawObject) return Fail("a nested object");
        _sawObject = true;
        _inObject = true;
        return true;
    }
    bool key(string_t& k) override {
        // Without this test emplace would silently keep the first of two equal keys.
        if (_out.count(k)) return Fail("the key \"" + k + "\" twice");
        _key = k;
        return true;
    }
    bool end_object() override {
        _inObject = false;
        return true;
    }
    bool start_array(std::size_t) override { return Fail("an array"); }
    bool end_array() override { return Fail("an array"); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& ex) override {
        _error = ex.what();
        return false;
    }

private:
    bool Fail(const std::string& what) {
        _error = "it holds " + what;
        return false;
    }
    bool Store(int v) {
        // Catches a text such as 5, where a value comes with no object or key around it.
        if (!_inObject) return Fail("a bare value instead of an object");
        _out.emplace(std::move(_key), v);
        // A moved-from string has an unspecified value, so it is reset.
        _key.clear();
        return true;
    }

    Values& _out;
    std::string _key;
    std::string _error;
    bool _sawObject = false;
    bool _inObject = false;
};

}  // namespace

bool ParseSettingsText(const std::string& text, SettingsValues& out, std::string& reason) {
    if (text.size() > kMaxSettingsBytes) {
        reason = "it is larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
        return false;
    }
    SettingsValues parsed;
    SettingsReader reader(parsed);
    // sax_parse is strict by default, so extra text after the closing brace fails as well.
    if (!nlohmann::json::sax_parse(text, &reader) || !reader.SawObject()) {
        reason = reader.Error().empty() ? std::string("it is not a settings object") : reader.Error();
        return false;
    }
    out = std::move(parsed);
    return true;
}

std::string SettingsText(const SettingsValues& values) {
    // The general form below would leave a blank line between the braces.
    if (values.empty()) return "{}\n";
    std::string text = "{\n";
    bool first = true;
    for (const auto& [key, value] : values) {
        // The comma goes before each entry but the first, since JSON allows none after the last.
        if (!first) text += ",\n";
        first = false;
        text += "  ";
        // Keys reach here validated; the replacing handler only rules out a throw.
        text += nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += ": ";
        text += std::to_string(value);
    }
    text += "\n}\n";
    return text;
}
