/*
 * Blends a material's main colour from its value at construction to a fixed colour or to another
 * material's current colour. The tweeners share ownership of their materials, so these stay alive
 * as long as the tweener does. A pointer that is null at construction therefore stays null, and
 * every step of that tweener does nothing.
 */
#include "kit/tween/MaterialColorTweeners.h"

#include "platform/render/Material.h"

#include <utility>

namespace Zestworks {

namespace {
Color ColorOf(const std::shared_ptr<Material>& m) { return m ? m->color : Color{}; }
// Identity is the object's type plus its instance id; null materials all share one key with no
// type and id 0.
TweenKey MaterialKey(const std::shared_ptr<Material>& m) {
    if (!m) return {RefType::MaterialColor, nullptr, 0};
    return {RefType::MaterialColor, &typeid(*m), m->GetInstanceID()};
}
}  // namespace

MaterialColorToColor::MaterialColorToColor(std::shared_ptr<Material> t_, Color b_)
    : t(std::move(t_)), a(ColorOf(t)), b(b_), _key(MaterialKey(t)) {
    if (!t) MarkMissing("MaterialColorToColor", "a target material");
}

void MaterialColorToColor::Apply(float alpha, float e) {
    if (!t) return;
    t->color = Color::LerpUnclamped(a, b, e);
    CallbackRule(alpha);
}

MaterialColorToMaterialColor::MaterialColorToMaterialColor(std::shared_ptr<Material> t_, std::shared_ptr<Material> b_)
    : t(std::move(t_)), a(ColorOf(t)), b(std::move(b_)), _key(MaterialKey(t)) {
    if (!t) MarkMissing("MaterialColorToMaterialColor", "a target material");
    if (!b) MarkMissing("MaterialColorToMaterialColor", "a material to match");
}

void MaterialColorToMaterialColor::Apply(float alpha, float e) {
    if (!t || !b) return;
    t->color = Color::LerpUnclamped(a, b->color, e);
    CallbackRule(alpha);
}

}  // namespace Zestworks
