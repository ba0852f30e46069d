// Damaged data files: each gives exactly one error line that names the file and the place,
// the load gives none and leaves no objects behind, and nothing crashes.
#include "AssetsFixture.h"
#include "tests/support/LogCapture.h"

namespace {
// One row of the table: the files to write, what to load, and the single error line that must come
// out.
struct Damage {
    const char* label;
    // Pairs of path without ".json" and file text, handed to Write as they are.
    std::vector<std::pair<std::string, std::string>> files;
    std::string load;  // a template path, or "asset:" and an asset path
    // Compared with the whole log text, so any change to the loader's wording or positions has to
    // be made here too.
    std::string error;
};

// Builds levels objects, each the only child of the one before, round an innermost "{}". Nested(0)
// is "{}", and Nested(1) is {"name": "N", "children": [{}]}.
std::string Nested(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "N", "children": [)";
    s += "{}";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

// Deliberately unfinished JSON: a case appends the fields object and then "}]}" to close the
// component, the components list and the top object. "Top" holds the probe while its child "Arm"
// has no components, so a reference to "Arm" finds an object but no AssetsProbe on it.
const std::string kArmWithProbe = R"({"name": "Top", "children": [{"name": "Arm"}], "components": [{"type": "AssetsProbe", "fields": )";

// Each row damages one thing and keeps the rest valid, so the expected line can come only from
// that damage. The error names the file that holds the fault, not the one that was asked for: a
// broken Blocks/B is reported as Blocks/B.json although Levels/L was loaded. Faults in the JSON
// text itself mostly give line and column, while faults in its meaning give a path such as
// /components/0/fields/count. The oversized file is padded with spaces, 12 + 8388608 + 1 bytes in
// all, so its size is the only thing wrong with it.
std::vector<Damage> Cases() {
    // Columns count from 1. The truncated text has 36 characters, so its end is found at column
    // 37. In the depth cases the 257th open bracket is the one reported: with 300 brackets alone
    // that is column 257. After "[1,," one level is already open and four columns are used, so it
    // is the 256th of the added brackets, at 4 + 256 = 260. After the repeated key 22 columns are
    // used, again with one level open, which gives 22 + 256 = 278.
    return {
        {"truncated", {{"Levels/L", R"({"name": "L", "children": [{"name": )"}}, "Levels/L",
         "Levels/L.json, line 1, column 37: malformed JSON: syntax error while parsing value - unexpected end of "
         "input; expected '[', '{', or a literal"},
        {"empty file", {{"Levels/L", ""}}, "Levels/L",
         "Levels/L.json, line 1, column 1: malformed JSON: syntax error while parsing value - unexpected end of "
         "input; expected '[', '{', or a literal"},
        {"not an object", {{"Levels/L", "[1, 2]"}}, "Levels/L",
         "Levels/L.json, at the top: expected an object node, found an array"},
        {"name of the wrong type", {{"Levels/L", R"({"name": 3})"}}, "Levels/L",
         "Levels/L.json, at /name: expected a string, found 3"},
        {"layer out of range", {{"Levels/L", R"({"children": [{"layer": 40}]})"}}, "Levels/L",
         "Levels/L.json, at /children/0/layer: expected an integer from 0 to 31 or a layer's name, found 40"},
        {"unknown layer name", {{"Levels/L", R"({"layer": "Ground"})"}}, "Levels/L",
         "Levels/L.json, at /layer: expected an integer from 0 to 31 or a layer's name, found the string \"Ground\""},
        {"short position", {{"Levels/L", R"({"position": [1, 2]})"}}, "Levels/L",
         "Levels/L.json, at /position: expected an array of 3 numbers, found an array"},
        {"rotation and euler", {{"Levels/L", R"({"rotation": [0, 0, 0, 1], "euler": [0, 0, 0]})"}}, "Levels/L",
         "Levels/L.json, at the top: give either rotation or euler, not both"},
        {"int field given text", {{"Levels/L", kArmWithProbe + R"({"count": "seven"}}]})"}}, "Levels/L",
         "Levels/L.json, at /components/0/fields/count: expected an integer, found the string \"seven\""},
        {"int field given a fraction", {{"Levels/L", kArmWithProbe + R"({"count": 1.5}}]})"}}, "Levels/L",
         "Levels/L.json, at /components/0/fields/count: expected an integer, found 1.5"},
        {"float out of range", {{"Levels/L", kArmWithProbe + R"({"speed": 1e300}}]})"}}, "Levels/L",
         "Levels/L.json, at /components/0/fields/speed: expected a number, found 1e+300"},
        {"list element of the wrong type", {{"Levels/L", kArmWithProbe + R"({"numbers": [1, true]}}]})"}}, "Levels/L",
         "Levels/L.json, at /components/0/fields/numbers/1: expected an integer, found true"},
        {"struct given a number", {{"Levels/L", kArmWithProbe + R"({"entry": 4}}]})"}}, "Levels/L",
         "Levels/L.json, at /components/0/fields/entry: expected an object of ProbeEntry fields, found 4"},
        {"curve key too short", {{"Levels/L", kArmWithProbe + R"({"curve": [[0]]}}]})"}}, "Levels/L",
         "Levels/L.json, at /components/0/fields/curve: expected a list of keys, each [time, value] or [time, value, "
         "inTangent, outTangent] (a tangent may be \"Infinity\" or \"-Infinity\"), found an array"},
        {"reference given a bare name", {{"Levels/L", kArmWithProbe + R"({"target": "Arm"}}]})"}}, "Levels/L",
         "Levels/L.json, at /components/0/fields/target: expected {\"ref\": \"Path/To/Object\"} with an optional "
         "\"component\" (and \"index\"), or null, found the string \"Arm\""},
        {"asset given a bare name", {{"Levels/L", kArmWithProbe + R"({"material": "Materials/Red"}}]})"}}, "Levels/L",
         "Levels/L.json, at /components/0/fields/material: expected {\"asset\": \"Folder/Name\"}, {\"asset\": {...}} "
         "or null, found the string \"Materials/Red\""},
        {"asset of the wrong type",
         {{"Levels/L", kArmWithProbe + R"({"material": {"asset": "Data/Chain"}}}]})"},
          {"Data/Chain", R"({"type": "AssetsChain"})"}},
         "Levels/L", "Levels/L.json, at /components/0/fields/material/asset: this AssetsChain does not fit the field"},
        {"reference of the wrong type",
         {{"Levels/L", kArmWithProbe + R"({"peer": {"ref": "Arm"}}}]})"}}, "Levels/L",
         "Levels/L.json, at /components/0/fields/peer: nothing on \"Arm\" fits this field"},
        {"JSON nested too deep", {{"Levels/L", std::string(300, '[')}}, "Levels/L",
         "Levels/L.json, line 1, column 257: nested deeper than 256 levels"},
        // Whatever else is wrong with the text, and wherever, the depth is what is named.
        {"JSON nested too deep after a syntax error", {{"Levels/L", "[1,," + std::string(300, '[')}}, "Levels/L",
         "Levels/L.json, line 1, column 260: nested deeper than 256 levels"},
        {"JSON nested too deep after a repeated key", {{"Levels/L", R"({"a": 1, "a": 2, "b": )" + std::string(300, '[')}},
         "Levels/L", "Levels/L.json, line 1, column 278: nested deeper than 256 levels"},
        {"objects nested too deep", {{"Levels/L", Nested(70)}}, "Levels/L",
         "Levels/L.json, at " + [] {
             std::string p;
             // The top object is zero steps deep and 64 steps down are allowed, so the first one
             // refused lies 65 steps down. Nested(70) reaches 70 steps, yet opens only 2 * 70 + 1
             // = 141 JSON levels, which keeps it below the limit of 256 and lets the object limit
             // be the one that answers.
             for (int i = 0; i < 65; ++i) p += "/children/0";
             return p;
         }() + ": objects nested deeper than 64 levels"},
        {"missing object", {{"Levels/L", kArmWithProbe + R"({"target": {"ref": "Arm/Nope"}}}]})"}}, "Levels/L",
         "Levels/L.json, at /components/0/fields/target/ref: there is no object \"Arm/Nope\" under \"Top\""},
        {"missing component", {{"Levels/L", kArmWithProbe + R"({"peer": {"ref": "Arm", "component": "AssetsProbe"}}}]})"}},
         "Levels/L", "Levels/L.json, at /components/0/fields/peer: \"Arm\" has no AssetsProbe"},
        {"missing template", {{"Levels/L", R"({"children": [{"template": "Blocks/Nope"}]})"}}, "Levels/L",
         "Levels/L.json, at /children/0/template: there is no \"Blocks/Nope.json\""},
        {"missing asset", {{"Levels/L", kArmWithProbe + R"({"material": {"asset": "Materials/Nope"}}}]})"}}, "Levels/L",
         "Levels/L.json, at /components/0/fields/material/asset: there is no \"Materials/Nope.json\""},
        {"override of a missing child",
         {{"Levels/L", R"({"template": "Blocks/B", "overrides": {"Nope": {"active": false}}})"}, {"Blocks/B", "{}"}},
         "Levels/L", "Levels/L.json, at /overrides/Nope: there is no object \"Nope\" under \"GameObject\""},
        {"override of a missing component",
         {{"Levels/L", R"({"template": "Blocks/B", "fields": {"AssetsProbe": {"count": 1}}})"}, {"Blocks/B", "{}"}},
         "Levels/L", "Levels/L.json, at /fields/AssetsProbe: \"GameObject\" has no AssetsProbe to override"},
        {"unknown node key", {{"Levels/L", R"({"children": [{"colour": 1}]})"}}, "Levels/L",
         "Levels/L.json, at /children/0: unknown key \"colour\" (a node has name, active, layer, position, rotation "
         "or euler, scale, components and children, or a template with fields and overrides)"},
        {"unknown component key", {{"Levels/L", R"({"components": [{"type": "AssetsProbe", "field": {}}]})"}},
         "Levels/L",
         "Levels/L.json, at /components/0: unknown key \"field\" (a component has type, enabled and fields)"},
        {"unknown field", {{"Levels/L", kArmWithProbe + R"({"speeed": 2}}]})"}}, "Levels/L",
         "Levels/L.json, at /components/0/fields/speeed: AssetsProbe has no field \"speeed\""},
        {"unknown struct field", {{"Levels/L", kArmWithProbe + R"({"entry": {"cuont": 2}}}]})"}}, "Levels/L",
         "Levels/L.json, at /components/0/fields/entry/cuont: ProbeEntry has no field \"cuont\""},
        {"unknown component type", {{"Levels/L", R"({"components": [{"type": "Nope"}]})"}}, "Levels/L",
         "Levels/L.json, at /components/0/type: unknown component type \"Nope\""},
        {"an asset type as a component", {{"Levels/L", R"({"components": [{"type": "Material"}]})"}}, "Levels/L",
         "Levels/L.json, at /components/0/type: unknown component type \"Material\""},
        {"template refers to itself", {{"Levels/L", R"({"children": [{"template": "Levels/L"}]})"}}, "Levels/L",
         "Levels/L.json, at /children/0/template: templates refer to each other in a cycle: Levels/L -> Levels/L"},
        {"templates in a cycle",
         {{"Levels/L", R"({"template": "Blocks/A"})"}, {"Blocks/A", R"({"children": [{"template": "Blocks/B"}]})"},
          {"Blocks/B", R"({"children": [{"template": "./Blocks/A.json"}]})"}},
         "Levels/L",
         "Blocks/B.json, at /children/0/template: templates refer to each other in a cycle: Levels/L -> Blocks/A -> "
         "Blocks/B -> Blocks/A"},
        {"template path leaves the root", {{"Levels/L", R"({"children": [{"template": "../../etc/passwd"}]})"}},
         "Levels/L",
         "Levels/L.json, at /children/0/template: refused \"../../etc/passwd\": a resource name that leaves the "
         "assets folder"},
        {"asset path is absolute", {{"Levels/L", kArmWithProbe + R"({"material": {"asset": "/etc/passwd"}}}]})"}},
         "Levels/L",
         "Levels/L.json, at /components/0/fields/material/asset: refused \"/etc/passwd\": an absolute resource name"},
        {"asset of an unknown type", {{"Data/A", R"({"type": "Nope"})"}}, "asset:Data/A",
         "Data/A.json, at /type: unknown asset type \"Nope\""},
        {"asset with an unknown key", {{"Data/A", R"({"type": "Material", "colour": [1, 0, 0]})"}}, "asset:Data/A",
         "Data/A.json, at the top: unknown key \"colour\" (an asset has type, name and fields)"},
        {"asset refers to an object", {{"Data/A", R"({"type": "AssetsChain", "fields": {"next": {"ref": "X"}}})"}},
         "asset:Data/A",
         "Data/A.json, at /fields/next: expected {\"asset\": \"Folder/Name\"}, {\"asset\": {...}} or null, found an "
         "object"},
        {"assets in a cycle",
         {{"Data/A", R"({"type": "AssetsChain", "fields": {"next": {"asset": "Data/B"}}})"},
          {"Data/B", R"({"type": "AssetsChain", "fields": {"next": {"asset": "Data/A"}}})"}},
         "asset:Data/A", "Data/B.json, at /fields/next/asset: assets refer to each other in a cycle: Data/A -> Data/B -> Data/A"},
        {"enum past its storage", {{"Levels/L", R"({"components": [{"type": "MeshRenderer", "fields": {"mesh": 257}}]})"}},
         "Levels/L", "Levels/L.json, at /components/0/fields/mesh: expected an integer from 0 to 255, found 257"},
        {"enum below its storage", {{"Levels/L", R"({"components": [{"type": "MeshRenderer", "fields": {"mesh": -1}}]})"}},
         "Levels/L", "Levels/L.json, at /components/0/fields/mesh: expected an integer from 0 to 255, found -1"},
        {"duplicate node key", {{"Levels/L", R"({"name": "L", "children": [], "name": "M"})"}}, "Levels/L",
         "Levels/L.json: the key \"name\" appears twice in one object"},
        {"duplicate field", {{"Levels/L", kArmWithProbe + R"({"count": 1, "count": 2}}]})"}}, "Levels/L",
         "Levels/L.json: the key \"count\" appears twice in one object"},
        {"larger than the limit", {{"Levels/L", "{\"name\": \"L\"" + std::string(8 * 1024 * 1024, ' ') + "}"}},
         "Levels/L", "Levels/L.json: larger than 8388608 bytes"},
        {"damaged block", {{"Levels/L", R"({"children": [{"template": "Blocks/B"}]})"}, {"Blocks/B", R"({"name": })"}},
         "Levels/L",
         "Blocks/B.json, line 1, column 10: malformed JSON: syntax error while parsing value - unexpected '}'; "
         "expected '[', '{', or a literal"},
    };
}

// Counts the templates kept as prototypes under the loader's holder object. A missing holder
// counts as none, so this can be called whether or not one has been made.
size_t Prototypes() {
    GameObject* holder = Resources::PrototypeHolder();
    return holder ? holder->ChildCount() : 0;
}
}  // namespace

// Runs the whole table against one scene. Every round starts from an empty cache and an empty
// folder, then checks the result, the objects left over and the log.
TEST_F(AssetsTest, EachDamagedFileGivesOneErrorLineAndNone) {
    for (const Damage& d : Cases()) {
        SCOPED_TRACE(d.label);
        // Needed because failures are remembered by path and most rows reuse "Levels/L"; without
        // it a later row would get the earlier row's failure and log nothing.
        Resources::ClearCache();
        // Removes the root itself as well, so that no file of an earlier row can satisfy a
        // reference that should be missing. Write creates the folders again.
        std::filesystem::remove_all(Root());
        for (const auto& [path, text] : d.files) Write(path, text);
        // Made anew for each row, so the count of one below covers this load alone.
        LogCapture log;
        size_t before = scene.ObjectCount();
        // True only when the text starts with "asset:"; substr(6) then cuts that prefix off,
        // turning "asset:Data/A" into "Data/A".
        if (d.load.rfind("asset:", 0) == 0) {
            EXPECT_EQ(Resources::LoadAsset(d.load.substr(6)), nullptr);
        } else {
            EXPECT_EQ(Resources::LoadTemplate(d.load), nullptr);
            // A template that failed halfway must not stay behind as a prototype.
            EXPECT_EQ(Prototypes(), 0u);
        }
        // Lets go of objects the failed load has already destroyed, so the count below shows only
        // what it really left behind.
        scene.FreeDestroyed();
        EXPECT_LE(scene.ObjectCount(), before + 1);  // at most the loader's holder
        // Has to be an ASSERT, as the next lines read entry 0. A failure here ends the test and
        // skips the remaining rows.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].severity, LogSeverity::Error);
        EXPECT_EQ(log.Lines()[0].text, d.error);
    }
}

TEST_F(AssetsTest, AFailedTemplateIsReadAndReportedOncePerRun) {
    Write("Levels/L", R"({"name": )");
    LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate("Levels/L"), nullptr);
    Write("Levels/L", "{}");  // mended on disk: this run still remembers the failure
    EXPECT_EQ(Resources::LoadTemplate("Levels/L"), nullptr);
    // Still the one line from the first load: the second returned null from memory, without
    // reading the mended file or logging again.
    EXPECT_EQ(log.Lines().size(), 1u);
    Resources::ClearCache();
    // With the cache cleared the path is read from disk again and the mended text loads.
    EXPECT_NE(Resources::LoadTemplate("Levels/L"), nullptr);
}

TEST_F(AssetsTest, LinksLeavingTheAssetsFolderAreRefused) {
    // A sibling of the root whose name begins with the root's own name. A check that only compared
    // the start of the two path strings would take it for a file inside, so it has to be refused
    // by whole path parts.
    const std::filesystem::path outside = Root().parent_path() / (Root().filename().string() + "-outside.json");
    { std::ofstream(outside) << "{}"; }
    std::filesystem::create_directories(Root() / "Levels");
    // The target exists and holds valid JSON, so the link's destination is the only reason left to
    // refuse it.
    std::filesystem::create_symlink(outside, Root() / "Levels" / "Out.json");
    Write("Levels/In", R"({"name": "In"})");
    // The counterpart: a link whose target stays below the root. It guards against refusing links
    // altogether.
    std::filesystem::create_symlink(Root() / "Levels" / "In.json", Root() / "Levels" / "Alias.json");
    LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate("Levels/Out"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Levels/Out.json: refused, it links outside the assets folder");
    EXPECT_NE(Resources::LoadTemplate("Levels/Alias"), nullptr) << "a link within the folder is followed";
    // Lies beside the temporary root, not in it, so removing that folder would not take it along.
    std::filesystem::remove(outside);
}

// A folder that is a link counts as where it leads, for every file read through it: out of
// the root it is refused, unless into the folder the root mirrors.
TEST_F(AssetsTest, FilesInALinkedFolderAreWhereTheLinkLeads) {
    // Also beside the root and sharing the start of its name, but a folder this time: the link is
    // a parent of the files that are read, not the file itself.
    const std::filesystem::path mirrored = Root().parent_path() / (Root().filename().string() + "-mirrored");
    std::filesystem::create_directories(mirrored);
    { std::ofstream(mirrored / "A.json") << R"({"name": "A"})"; }
    { std::ofstream(mirrored / "B.json") << R"({"name": "B"})"; }
    std::filesystem::create_directory_symlink(mirrored, Root() / "Far");
    {
        LogCapture log;
        EXPECT_EQ(Resources::LoadTemplate("Far/A"), nullptr);
        // A second file through the same link, to show that the check is made for each file and
        // that a refusal is reported for each.
        EXPECT_EQ(Resources::LoadTemplate("Far/B"), nullptr);
        ASSERT_EQ(log.Lines().size(), 2u);
        EXPECT_EQ(log.Lines()[1].text, "Far/B.json: refused, it links outside the assets folder");
    }
    // The second argument names the folder that the root mirrors, which makes the link's
    // destination acceptable. ClearCache is not called in between, so the loads below also rely on
    // SetRoot to forget that Far/A and Far/B failed before.
    Resources::SetRoot(Root(), mirrored);
    LogCapture log;
    EXPECT_NE(Resources::LoadTemplate("Far/A"), nullptr);
    EXPECT_NE(Resources::LoadTemplate("Far/B"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    // Created outside the temporary root, so it needs its own removal.
    std::filesystem::remove_all(mirrored);
}

TEST_F(AssetsTest, NamesThatWouldLeaveTheRootAreRefused) {
    Write("Levels/L", "{}");
    struct Case {
        std::string name, error;
    };
    // "Levels/../../x" climbs above the root although it starts inside it, and "./" has nothing
    // left once its dot is dropped. The NUL case passes a length of 10, eight characters for
    // "Levels/L", then the NUL and the x. Without the length the string would end at the NUL and
    // become "Levels/L", a file that exists and would load.
    const Case cases[] = {
        {"../Levels/L", "Resources: refused \"../Levels/L\": a resource name that leaves the assets folder"},
        {"Levels/../../x", "Resources: refused \"Levels/../../x\": a resource name that leaves the assets folder"},
        {"/etc/passwd", "Resources: refused \"/etc/passwd\": an absolute resource name"},
        {std::string("Levels/L\0x", 10), "Resources: refused \"Levels/L\\u0000x\": a resource name with a NUL byte"},
        {"", "Resources: refused \"\": an empty resource name"},
        {"./", "Resources: refused \"./\": an empty resource name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(Resources::LoadTemplate(c.name), nullptr);
        EXPECT_EQ(Resources::LoadAsset(c.name), nullptr);
        EXPECT_FALSE(Resources::LoadScene(c.name));
        EXPECT_FALSE(Resources::Exists(c.name));
        // One line from each of the four calls above: even Exists reports a refused name instead
        // of only answering false.
        ASSERT_EQ(log.Lines().size(), 4u);
        for (const auto& line : log.Lines()) EXPECT_EQ(line.text, c.error);
    }
    // Dots inside names and "." parts stay inside the root.
    EXPECT_NE(Resources::LoadTemplate("./Levels/./L"), nullptr);
}

// Tries every proper prefix of a valid file, from 0 bytes to one short of the end. The top object
// is closed by the last byte, so no prefix is complete JSON, and each must fail with exactly one
// line.
TEST_F(AssetsTest, AFileCutAtAnyByteNeverCrashesAndSaysAtMostOneLine) {
    const std::string full = R"({"name": "L", "euler": [0, 90, 0], "components": [{"type": "AssetsProbe", "fields": {
        "label": "caf\u00e9", "curve": [[0, 0], [1, 1]], "peers": [{"ref": ""}], "entry": {"target": {"ref": "A"}}}}],
        "children": [{"name": "A", "children": [{"template": "Blocks/B", "overrides": {"C": {"active": false}}}]}]})";
    // Supplies the child "C" that the override names; without it the complete text would fail too.
    Write("Blocks/B", R"({"children": [{"name": "C"}]})");
    for (size_t n = 0; n < full.size(); ++n) {
        // Each round rewrites the same path, so the failure remembered from the round before has
        // to go first.
        Resources::ClearCache();
        Write("Levels/L", full.substr(0, n));
        LogCapture log;
        EXPECT_EQ(Resources::LoadTemplate("Levels/L"), nullptr) << n;
        EXPECT_EQ(log.Lines().size(), 1u) << n;
    }
    // The last prefix failed under this very path; with that still remembered, the complete file
    // would return null as well.
    Resources::ClearCache();
    Write("Levels/L", full);
    // Shows that the text is valid as a whole, so the failures above came from the cuts alone.
    EXPECT_NE(Resources::LoadTemplate("Levels/L"), nullptr);
}
