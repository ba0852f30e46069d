// Every authored text reads against what is behind it: a contrast of at least 4.5:1, or 3:1
// for large text, computed from the authored colours of the main scene and the tutorial
// (each label over its own image, the images above it and the camera's background). A text
// with no letter or digit is a picture (an emoji, a symbol) and is left out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace {
using nlohmann::json;

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba FromJson(const json& c) { return {c.at(0).get<double>(), c.at(1).get<double>(), c.at(2).get<double>(), c.size() > 3 ? c.at(3).get<double>() : 1.0}; }

Rgba Over(Rgba top, Rgba below) {
    return {top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a), top.b * top.a + below.b * (1 - top.a), 1};
}

double Luminance(Rgba c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double Contrast(Rgba a, Rgba b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Large text: 24 dp and up on the narrowest phone, 360 dp across a 1080 reference.
constexpr double kLargeFontSize = 72;

bool IsWords(const std::string& text) {
    for (unsigned char ch : text)
        if (std::isalnum(ch)) return true;
    return text.empty();  // a label filled in at run time ("ON", "OFF", a count)
}

json Load(const std::string& path) {
    std::ifstream in(std::string(RS_SOURCE_DIR) + "/" + path);
    return json::parse(in);
}

const json* Component(const json& object, const std::string& type) {
    if (object.contains("components"))
        for (const json& c : object["components"])
            if (c.value("type", "") == type) return &c;
    return nullptr;
}

json Fields(const json* component) { return component && component->contains("fields") ? (*component)["fields"] : json::object(); }

struct Finding {
    std::string where;
    double contrast, needed;
};

// extraFaces: other colours a face takes at run time (a switch's off state, a flash), by the
// name its object's path ends with; a label is checked on every face of the objects above it.
void Check(const json& object, const std::vector<Rgba>& behind, const std::string& path,
           const std::vector<std::pair<std::string, Rgba>>& extraFaces, std::vector<Finding>& out) {
    const std::string here = path + "/" + object.value("name", "?");
    std::vector<Rgba> faces = behind;
    if (const json* image = Component(object, "Image")) {
        json f = Fields(image);
        Rgba c = f.contains("color") ? FromJson(f["color"]) : Rgba{1, 1, 1, 1};
        const std::string shape = f.value("shape", "rect");
        if (shape != "spot" && shape != "hand")
            for (Rgba& face : faces) face = Over(c, face);
    }
    for (const auto& [name, colour] : extraFaces)
        if (here.size() >= name.size() && here.compare(here.size() - name.size(), name.size(), name) == 0)
            for (Rgba b : behind) faces.push_back(Over(colour, b));
    if (const json* label = Component(object, "TextLabel")) {
        json f = Fields(label);
        Rgba colour = f.contains("color") ? FromJson(f["color"]) : Rgba{0, 0, 0, 1};
        double needed = f.value("fontSize", 32.0) >= kLargeFontSize ? 3.0 : 4.5;
        if (IsWords(f.value("text", "")))
            for (Rgba face : faces) {
                double c = Contrast(Over(colour, face), face);
                if (c < needed) out.push_back({here + " \"" + f.value("text", "") + "\"", c, needed});
            }
    }
    if (object.contains("children"))
        for (const json& child : object["children"]) Check(child, faces, here, extraFaces, out);
}
}  // namespace

TEST(Readability, EveryAuthoredTextHasEnoughContrast) {
    json main = Load("assets/Scenes/Main.json");
    Rgba background{1, 1, 1, 1};
    std::vector<std::pair<std::string, Rgba>> faces;
    for (const json& top : main["objects"]) {
        if (const json* camera = Component(top, "Camera"); camera && Fields(camera).contains("backgroundColor"))
            background = FromJson(Fields(camera)["backgroundColor"]);
    }
    // Run-time faces: the switches' off colour and the life panel's flash.
    std::function<void(const json&)> find = [&](const json& o) {
        if (const json* s = Component(o, "SettingsController")) {
            json f = Fields(s);
            if (f.contains("offColor")) {
                faces.push_back({"SoundButton", FromJson(f["offColor"])});
                faces.push_back({"MusicButton", FromJson(f["offColor"])});
            }
        }
        if (const json* l = Component(o, "LifeSystem"); l && Fields(l).contains("alertColor"))
            faces.push_back({"LifePanel", FromJson(Fields(l)["alertColor"])});
        if (o.contains("children"))
            for (const json& c : o["children"]) find(c);
    };
    for (const json& top : main["objects"]) find(top);
    ASSERT_EQ(faces.size(), 3u) << "the switches' off colour and the life panel's flash are authored";

    std::vector<Finding> findings;
    for (const json& top : main["objects"]) Check(top, {background}, "", faces, findings);
    Check(Load("assets/Levels/Tutorial.json"), {background}, "Levels", {}, findings);
    for (const Finding& f : findings)
        ADD_FAILURE() << f.where << ": " << f.contrast << ":1, needs " << f.needed << ":1";
}
