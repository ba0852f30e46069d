/*
 * One program-wide registry holds the added keys and the named steps; Run passes a loaded file's
 * nodes through those steps. Keys and steps need registering before the files that use them load.
 */
#include "AuthoringSteps.h"

#include <algorithm>
#include <utility>

namespace {
struct Registry {
    std::vector<std::string> keys;
    std::vector<std::pair<std::string, AuthoringSteps::Step>> steps;
};

Registry& Get() {
    static Registry r;
    return r;
}
}  // namespace

namespace AuthoringSteps {
const Written* Node::Find(std::string_view key) const {
    for (const Written& w : added)
        if (w.key == key) return &w;
    return nullptr;
}

bool Node::Wrote(std::string_view key) const { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

void AddKey(std::string key) {
    if (!IsKey(key)) Get().keys.push_back(std::move(key));
}

bool IsKey(std::string_view key) {
    const auto& keys = Get().keys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void AddStep(std::string name, Step step) {
    auto& steps = Get().steps;
    // Replacing in place keeps the step's position, so the running order stays as first added.
    for (auto& s : steps)
        if (s.first == name) {
            s.second = std::move(step);
            return;
        }
    steps.emplace_back(std::move(name), std::move(step));
}

void Run(GameObject& top, const std::vector<Node>& nodes, Pass& pass) {
    if (nodes.empty()) return;
    for (auto& [name, step] : Get().steps) {
        // Checked before each step, so nothing runs after a failure; the caller learns of it from
        // pass.
        if (pass.Failed()) return;
        step(top, nodes, pass);
    }
}
}  // namespace AuthoringSteps
