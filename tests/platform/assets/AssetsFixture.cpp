/*
 * Registers the test types and ties the field names used in data files to their members. The
 * string given to Field is the key that a "fields" object must use, so the error texts expected by
 * the damaged-file tests depend on these spellings: "speeed" is reported as unknown because only
 * "speed" is listed.
 */
#include "AssetsFixture.h"

RS_REGISTER_STRUCT(ProbeEntry)
RS_REGISTER_COMPONENT(AssetsProbe, Component)
RS_REGISTER_COMPONENT(AssetsOther, Component)
RS_REGISTER_ASSET(AssetsChain, Asset)

void ProbeEntry::Reflect(TypeBuilder<ProbeEntry>& t) {
    t.Field("count", &ProbeEntry::count).Field("label", &ProbeEntry::label).Field("target", &ProbeEntry::target);
}

void AssetsProbe::Reflect(TypeBuilder<AssetsProbe>& t) {
    // The static counter awakes is not listed, so a data file cannot set it.
    t.Field("flag", &AssetsProbe::flag)
        .Field("count", &AssetsProbe::count)
        .Field("speed", &AssetsProbe::speed)
        .Field("precise", &AssetsProbe::precise)
        .Field("label", &AssetsProbe::label)
        .Field("size", &AssetsProbe::size)
        .Field("offset", &AssetsProbe::offset)
        .Field("turn", &AssetsProbe::turn)
        .Field("tint", &AssetsProbe::tint)
        .Field("curve", &AssetsProbe::curve)
        .Field("mode", &AssetsProbe::mode)
        .Field("target", &AssetsProbe::target)
        .Field("peer", &AssetsProbe::peer)
        .Field("anchor", &AssetsProbe::anchor)
        .Field("material", &AssetsProbe::material)
        .Field("numbers", &AssetsProbe::numbers)
        .Field("peers", &AssetsProbe::peers)
        .Field("entry", &AssetsProbe::entry)
        .Field("entries", &AssetsProbe::entries);
}

void AssetsOther::Reflect(TypeBuilder<AssetsOther>& t) {
    t.Field("value", &AssetsOther::value).Field("any", &AssetsOther::any);
}

void AssetsChain::Reflect(TypeBuilder<AssetsChain>& t) {
    // Since next has the asset's own type, two files can name each other, which the test for asset
    // cycles needs.
    t.Field("value", &AssetsChain::value).Field("next", &AssetsChain::next).Field("materials", &AssetsChain::materials);
}
