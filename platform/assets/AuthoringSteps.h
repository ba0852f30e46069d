#pragma once
// Keys a game adds to the node format, and the steps that turn them into poses or fields.
// A node may carry any key added here ("segment": [60, 2]); the loader keeps its value, as
// written, with the object built from that node. Once a template or scene file's objects
// stand with every field set, and before anything is set up, each step runs over the nodes
// that carry added keys; a step that fails the load (through Pass::Fail, one error line
// naming the file and the place) leaves no objects behind, like any damaged file.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Json.h"

class GameObject;

namespace AuthoringSteps {
struct Written {
    std::string key;
    const Json* value = nullptr;  // valid while the step runs
    std::string file;             // "Levels/Level03.json"
    std::string place;            // "/children/0/children/1"
};

struct Node {
    GameObject* object = nullptr;
    std::vector<Written> added;      // the added keys written on this node (a later file's value wins)
    std::vector<std::string> keys;   // every node key written on it, in any file (for "was it given?")

    const Written* Find(std::string_view key) const;
    bool Wrote(std::string_view key) const;
};

class Pass {
public:
    virtual ~Pass() = default;
    // Fails the load with "<file>, at <place>: <what>".
    virtual void Fail(const Written& where, std::string_view what) = 0;
    virtual bool Failed() const = 0;
};

// top: the file's top object (for a scene, the temporary top its objects hang under);
// nodes in hierarchy order.
using Step = std::function<void(GameObject& top, const std::vector<Node>& nodes, Pass& pass)>;

void AddKey(std::string key);
bool IsKey(std::string_view key);
// Steps run in the order they were added; adding one under a name already added replaces it.
void AddStep(std::string name, Step step);
void Run(GameObject& top, const std::vector<Node>& nodes, Pass& pass);
}  // namespace AuthoringSteps
