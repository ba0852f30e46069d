// The loader: any bytes as a template file (and, when that is no template, as a data asset
// file) are refused with one error line or loaded; what loads dumps to a file that loads
// again and dumps the same. The shipped assets stand beside the input, so templates,
// materials and curves named by a shipped level resolve as in the game.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

#include "FuzzSupport.h"
#include "app/lib/AllTypes.h"
#include "platform/assets/Dump.h"
#include "platform/assets/Resources.h"
#include "platform/core/Asset.h"
#include "platform/core/Scene.h"

namespace {
namespace fs = std::filesystem;

// <scratch>/assets: a link to each folder of the shipped assets, and Fuzz/ for the inputs.
struct Setup {
    Setup() {
        FuzzSupport::QuietLog();
        if (!RegisterAllTypes()) FuzzSupport::Fail("the types do not register");
        const fs::path shipped = Resources::DefaultRoot();
        root = FuzzSupport::Scratch() / "assets";
        std::error_code ec;
        fs::create_directories(root / "Fuzz", ec);
        for (const auto& entry : fs::directory_iterator(shipped, ec))
            fs::create_directory_symlink(entry.path(), root / entry.path().filename(), ec);
        if (ec) FuzzSupport::Fail("cannot mirror the shipped assets in " + root.string());
        Resources::SetRoot(root, shipped);
    }
    fs::path root;
    Scene scene;
};

Setup& Get() {
    static Setup setup;
    return setup;
}

// Each input starts from nothing cached: a failed load is remembered for the run.
void Forget(Scene& scene) {
    Resources::ClearCache();
    scene.FreeDestroyed();
}

void TemplateRoundTrip(Setup& s, const GameObject& loaded) {
    std::string once = Dump::Object(loaded);
    FuzzSupport::WriteFile(s.root / "Fuzz/Again.json", once);
    Forget(s.scene);
    GameObject* again = Resources::LoadTemplate("Fuzz/Again");
    if (!again) FuzzSupport::Fail("a dump does not load again", once);
    std::string twice = Dump::Object(*again);
    if (twice != once) FuzzSupport::Fail("a dump loads as another tree", once, twice);
}

void AssetRoundTrip(Setup& s, const Asset& loaded) {
    std::string once = Dump::AssetFile(loaded);
    FuzzSupport::WriteFile(s.root / "Fuzz/Again.json", once);
    Forget(s.scene);
    std::shared_ptr<Asset> again = Resources::LoadAsset("Fuzz/Again");
    if (!again) FuzzSupport::Fail("an asset dump does not load again", once);
    std::string twice = Dump::AssetFile(*again);
    if (twice != once) FuzzSupport::Fail("an asset dump loads as another asset", once, twice);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setup& s = Get();
    FuzzSupport::WriteFile(s.root / "Fuzz/In.json", FuzzSupport::Text(data, size));
    Forget(s.scene);
    if (GameObject* loaded = Resources::LoadTemplate("Fuzz/In")) {
        TemplateRoundTrip(s, *loaded);
    } else if (std::shared_ptr<Asset> asset = Resources::LoadAsset("Fuzz/In")) {
        AssetRoundTrip(s, *asset);
    }
    Forget(s.scene);
    return 0;
}
