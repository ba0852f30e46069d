/*
 * Puts a solver's result into a level file by replacing one stretch of its text. The file is
 * parsed to learn its components, but the new list is spliced in where the old one stood, so the
 * text around it keeps its bytes. The result goes to a neighbouring .tmp file, which is then
 * renamed over the original.
 */
#include "LevelFileWriter.h"

#include <fstream>
#include <iterator>

namespace {
// The end of the JSON value starting at i (a bracket matched outside strings).
size_t ValueEnd(const std::string& s, size_t i) {
    // The result is the position just past the closing bracket, or npos if it never closes. In
    // [{"a":"]"}] the bracket inside the string is passed over and the result is 11, the full
    // length.
    int depth = 0;
    bool inString = false;
    for (size_t k = i; k < s.size(); ++k) {
        char ch = s[k];
        if (inString) {
            if (ch == '\\') ++k;
            else if (ch == '"') inString = false;
        } else if (ch == '"') inString = true;
        else if (ch == '[' || ch == '{') ++depth;
        else if ((ch == ']' || ch == '}') && --depth == 0) return k + 1;
    }
    return std::string::npos;
}
}  // namespace

// Differs from dump() in the space after each comma and colon; nested values get it too, through
// the recursion.
std::string OneLine(const Json& j) {
    if (j.is_object()) {
        std::string s = "{";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            s += (first ? "" : ", ") + Json(it.key()).dump() + ": " + OneLine(it.value());
            first = false;
        }
        return s + "}";
    }
    if (j.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + OneLine(j[i]);
        return s + "]";
    }
    return j.dump();
}

bool WriteSolution(const std::filesystem::path& file, const Levels::LevelFigures& f, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read it";
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // With exceptions off, damaged text parses to a discarded value, which is no object and so
    // fails the next test.
    Json top = Json::parse(text, nullptr, false);
    if (!top.is_object()) {
        error = "not a level file";
        return false;
    }
    // The top object's "components" array: the first one in the file, before any child.
    size_t key = text.find("\"components\"");
    // If this comes before the components, the list found belongs to a child and must not be
    // touched.
    size_t children = text.find("\"children\"");
    size_t open = key == std::string::npos ? key : text.find('[', key);
    if (open == std::string::npos || (children != std::string::npos && children < key)) {
        error = "the top object has no \"components\" list";
        return false;
    }
    size_t close = ValueEnd(text, open);
    if (close == std::string::npos) {
        error = "not a level file";
        return false;
    }
    Json solution = {{"type", "LevelSolution"}, {"fields", {{"minTaps", f.minTaps}, {"solution", f.solution}}}};
    Json states = Json::array(), taps = Json::array();
    for (auto& [state, tap] : f.nextTaps) {
        states.push_back(state);
        taps.push_back(tap);
    }
    std::string body = "[\n";
    // An old LevelSolution is left out, so writing again replaces it. Each kept component can end
    // in a comma because the new one always follows.
    for (const Json& c : top["components"])
        if (c.value("type", "") != "LevelSolution") body += "    " + OneLine(c) + ",\n";
    body += "    {\"type\": \"LevelSolution\", \"fields\": {\"minTaps\": " + std::to_string(f.minTaps) +
            ", \"solution\": " + OneLine(f.solution) + ",\n      \"nextTapStates\": " + OneLine(states) +
            ",\n      \"nextTaps\": " + OneLine(taps) + "}}\n  ]";
    std::string updated = text.substr(0, open) + body + text.substr(close);
    // Kept beside the file so that the rename stays within one folder.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        o << updated;
        if (!o.flush()) {
            error = "cannot write it";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);  // a cut-off write leaves the old file whole
    if (ec) {
        error = "cannot replace it: " + ec.message();
        return false;
    }
    return true;
}
