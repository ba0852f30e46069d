/*
 * Makes the colour a reflected field and clones a material by copying name and colour.
 */
#include "Material.h"

RS_REGISTER_ASSET(Material, Asset)

void Material::Reflect(TypeBuilder<Material>& t) { t.Field("color", &Material::color); }

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    return m;
}
