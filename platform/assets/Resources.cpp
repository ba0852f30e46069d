/*
 * Loads templates, assets and scenes by name and keeps what can be used again. A load refuses bad
 * names, opens its own LoadSession, lets a NodeReader turn the file into a tree, and builds that
 * under an inactive holder object. Templates stay there as prototypes for as long as their scene
 * is current; a scene file's prototype is copied once and destroyed. The functions share one
 * State, whose caches must be checked against the current scene before use, which CurrentScene
 * does.
 */
#include "Resources.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "AssetCache.h"
#include "LoadSession.h"
#include "NodeReader.h"
#include "ResourcePath.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace {
// The holder and the templates belong to the scene with the stored serial and are dropped
// together. The root, the linked folder and the failed names outlive a change of scene.
struct State {
    std::optional<std::filesystem::path> root;
    std::filesystem::path linked;
    uint64_t scene = 0;  // the serial of the scene the prototypes live in
    Ref<GameObject> holder;
    std::map<std::string, Ref<GameObject>, std::less<>> templates;
    std::string loadingScene;  // the name of the copy being set up by LoadScene, or empty
    // Templates whose load failed with an error: not read again (nor reported again) this run.
    std::set<std::string, std::less<>> failed;
};

State& Get() {
    // Made on first use, so the functions here do not depend on the order in which static objects
    // are set up.
    static State s;
    return s;
}

// Prototypes are the loader's own: building them is no change of the played scene.
class QuietActivation {
public:
    explicit QuietActivation(Scene& scene) : _scene(scene), _saved(std::move(scene.onActiveChanged)) {
        // A moved-from std::function has no promised content, so it must be emptied explicitly.
        scene.onActiveChanged = nullptr;
    }
    // The handler comes back on every way out of the block, early returns included.
    ~QuietActivation() { _scene.onActiveChanged = std::move(_saved); }
    QuietActivation(const QuietActivation&) = delete;
    QuietActivation& operator=(const QuietActivation&) = delete;

private:
    Scene& _scene;
    std::function<void(GameObject&)> _saved;
};

// The current scene, with the caches forgotten when it is not the one they were made in.
Scene* CurrentScene() {
    Scene* scene = Scene::Current();
    State& s = Get();
    if (!scene) {
        Log::Error("Resources: there is no current scene to load into");
        return nullptr;
    }
    // A missing holder also empties the cache, since the prototypes hang under it. Failed names
    // stay: a damaged file is no better in another scene.
    if (scene->Serial() != s.scene || !s.holder) {
        s.templates.clear();
        s.holder = Ref<GameObject>();
        s.scene = scene->Serial();
    }
    return scene;
}

// The holder is made at the first build in a scene. It must be inactive before anything is built
// below it, or the prototypes would be set up like played objects.
Transform* Holder(Scene& scene) {
    State& s = Get();
    if (GameObject* h = s.holder.Get()) return h->GetTransform();
    QuietActivation quiet(scene);
    GameObject* h = scene.CreateGameObject("[Prototypes]");
    h->SetActive(false);
    s.holder = Ref<GameObject>(h);
    return h->GetTransform();
}

bool Refused(std::string_view path) {
    std::string problem = ResourcePath::Problem(path);
    if (problem.empty()) return false;
    Log::Error("Resources: refused " + LoadSession::Quote(path) + ": " + problem);
    return true;
}
}  // namespace

namespace Resources {
std::filesystem::path DefaultRoot() {
#ifdef RS_ASSETS_DIR
    return RS_ASSETS_DIR;
#else
    // The repository this program was built from (this file lives in platform/assets).
    std::filesystem::path repo = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    // The error_code forms do not throw; a folder that cannot be looked at counts as absent.
    std::error_code ec;
    if (std::filesystem::is_directory(repo, ec)) return repo / "assets";
    // A program carried elsewhere: its assets beside it or in the usual shared folder.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path dir = exe.parent_path();
        // For a program in /opt/game/bin, /opt/game/bin/assets is tried first, then the folder
        // under /opt/game/share.
        for (auto candidate : {dir / "assets", dir.parent_path() / "share" / "rootswing" / "assets"})
            if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return repo / "assets";
#endif
}

const std::filesystem::path& Root() {
    State& s = Get();
    // Worked out once and then kept, even through ClearCache; only SetRoot replaces it.
    if (!s.root) s.root = DefaultRoot();
    return *s.root;
}

void SetRoot(std::filesystem::path root, std::filesystem::path linked) {
    // Cached objects came from files under the old root, and the same names may mean other files
    // under the new one.
    ClearCache();
    Get().root = std::move(root);
    Get().linked = std::move(linked);
}

bool Exists(std::string_view path) {
    if (Refused(path)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(ResourcePath::File(Root(), ResourcePath::Key(path)), ec);
}

GameObject* LoadTemplate(std::string_view path) {
    if (Refused(path)) return nullptr;
    Scene* scene = CurrentScene();
    if (!scene) return nullptr;
    State& s = Get();
    // The cache goes by key, so "Levels//A.json" and "Levels/A" share one prototype.
    std::string key = ResourcePath::Key(path);
    if (auto it = s.templates.find(key); it != s.templates.end()) {
        if (GameObject* proto = it->second.Get()) return proto;
        // The prototype was destroyed elsewhere; the entry is dropped and the file read again.
        s.templates.erase(it);
    }
    if (s.failed.contains(key)) return nullptr;
    LoadSession session(Root(), Get().linked);
    GameObject* proto = nullptr;
    const LoadSession::File* file = session.Read(key, nullptr, "");
    if (file && session.EnterTemplate(*file, nullptr, "")) {
        NodeReader reader(session);
        if (std::unique_ptr<NodeSpec> tree = reader.ReadTemplate(*file)) {
            // Holder's own QuietActivation has ended when it returns, so the build needs this
            // second one.
            Transform* holder = Holder(*scene);
            QuietActivation quiet(*scene);
            proto = reader.Build(*tree, holder);
        }
    }
    if (proto) s.templates[key] = Ref<GameObject>(proto);
    else if (session.Failed()) s.failed.insert(key);
    return proto;
}

// Needs no current scene, unlike the other loads, because an asset is not placed in one.
std::shared_ptr<Asset> LoadAsset(std::string_view path) {
    if (Refused(path)) return nullptr;
    LoadSession session(Root(), Get().linked);
    return session.LoadAsset(path, nullptr, "");
}

bool LoadScene(std::string_view path, std::vector<GameObject*>* topObjects) {
    if (Refused(path)) return false;
    Scene* scene = CurrentScene();
    if (!scene) return false;
    std::string key = ResourcePath::Key(path);
    LoadSession session(Root(), Get().linked);
    const LoadSession::File* file = session.Read(key, nullptr, "");
    if (!file) {
        // Unlike a template, an absent scene is an error. When the session has failed, its message
        // is already out.
        if (!session.Failed()) Log::Error("Resources: there is no scene " + LoadSession::Quote(ResourcePath::FileName(key)));
        return false;
    }
    NodeReader reader(session);
    std::unique_ptr<NodeSpec> tree = reader.ReadScene(*file);
    if (!tree) return false;
    GameObject* proto = nullptr;
    {
        Transform* holder = Holder(*scene);
        QuietActivation quiet(*scene);
        proto = reader.Build(*tree, holder);
    }
    if (!proto) return false;
    // One copy of the whole scene, so every object exists and is active before any set-up.
    State& s = Get();
    // LoadingSceneRoot finds the copy by this name, so it is set just for the time of Instantiate,
    // when set-up code may ask.
    s.loadingScene = proto->GetName();
    GameObject* live = scene->Instantiate(*proto, nullptr);
    s.loadingScene.clear();
    // The prototype has served once the copy is made, and goes even if the copy failed.
    scene->Destroy(proto);
    if (!live) return false;
    // The children are listed first, because moving one away changes the child list being walked.
    std::vector<Transform*> tops;
    for (size_t i = 0; i < live->GetTransform()->ChildCount(); ++i) tops.push_back(live->GetTransform()->GetChild(i));
    for (Transform* t : tops) {
        t->SetParent(nullptr, false);
        if (topObjects) topObjects->push_back(t->GetGameObject());
    }
    // Must come after the moves: children still below it would be destroyed too.
    scene->Destroy(live);
    return true;
}

const GameObject* LoadingSceneRoot() {
    State& s = Get();
    Scene* scene = Scene::Current();
    if (s.loadingScene.empty() || !scene) return nullptr;
    const auto& roots = scene->RootObjects();
    // Walks from the last root to the first, so of several roots with this name the last one is
    // given. The prototype cannot match, as it hangs under the holder and is no root.
    for (size_t i = roots.size(); i-- > 0;)
        if (roots[i]->GetGameObject()->GetName() == s.loadingScene) return roots[i]->GetGameObject();
    return nullptr;
}

GameObject* PrototypeHolder() {
    State& s = Get();
    Scene* scene = Scene::Current();
    // The serial check keeps a holder made in an earlier scene from being handed out.
    return scene && scene->Serial() == s.scene ? s.holder.Get() : nullptr;
}

void ClearCache() {
    State& s = Get();
    // Destroying the holder takes the prototypes below it along. If its scene is no longer
    // current, the reference is merely dropped.
    if (GameObject* h = s.holder.Get())
        if (Scene* scene = Scene::Current(); scene && s.scene == scene->Serial()) scene->Destroy(h);
    s.holder = Ref<GameObject>();
    s.templates.clear();
    // Damaged files get another try, and may report their error again.
    s.failed.clear();
    s.scene = 0;
    AssetCache::Clear();
}

namespace detail {
// Called from the header's Load template. The path is put through Key first, so the message names
// the file the same way however the caller spelled it.
void ReportMissingComponent(std::string_view path, const std::string& typeName) {
    Log::Warning("Resources: the top object of " + LoadSession::Quote(ResourcePath::FileName(ResourcePath::Key(path))) +
                 " has no " + typeName);
}

void ReportAssetType(std::string_view path, const Asset& asset, const std::string& typeName) {
    Log::Error("Resources: " + LoadSession::Quote(ResourcePath::FileName(ResourcePath::Key(path))) + " holds a " +
               asset.GetType().name + ", not a " + typeName);
}
}  // namespace detail
}  // namespace Resources
