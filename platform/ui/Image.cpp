/*
 * Registers the image component and binds its public fields to names for reflection.
 */
#include "Image.h"

RS_REGISTER_COMPONENT(Image, Component)

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field("color", &Image::color)
        .Field("shape", &Image::shape)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("raycastTarget", &Image::raycastTarget);
}
