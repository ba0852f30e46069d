#pragma once
// The two material main-colour tweeners. A material is a shared asset: every renderer
// using it sees the change; its key uses the asset's instance id.
#include "kit/tween/ZestTweener.h"
#include "platform/core/Color.h"

#include <memory>

class Material;

namespace Zestworks {

class MaterialColorToColor final : public ZestTweener {
public:
    MaterialColorToColor(std::shared_ptr<Material> t, Color b);
    const std::shared_ptr<Material> t;
    const Color a;
    const Color b;
    TweenKey GetTweenId() const override { return _key; }

private:
    void Apply(float alpha, float e) override;
    TweenKey _key;
};

class MaterialColorToMaterialColor final : public ZestTweener {
public:
    MaterialColorToMaterialColor(std::shared_ptr<Material> t, std::shared_ptr<Material> b);
    const std::shared_ptr<Material> t;
    const Color a;
    const std::shared_ptr<Material> b;
    TweenKey GetTweenId() const override { return _key; }

private:
    void Apply(float alpha, float e) override;
    TweenKey _key;
};

}  // namespace Zestworks
