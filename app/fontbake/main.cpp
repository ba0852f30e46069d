// font-bake: bakes the game's fonts into the atlas file the programs read at start-up, so
// that none of them bakes at run time. Run by the build.
//   font-bake OUT [REGULAR BOLD]     (the fonts default to the renderer's own)
#include <cstdio>
#include <string>

#include "platform/render/FontAtlas.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fputs("usage: font-bake OUT [REGULAR BOLD]\n", stderr);
        return 2;
    }
    FontFiles files;
    if (argc == 4) {
        files.regular = argv[2];
        files.bold = argv[3];
    }
    auto atlas = FontAtlas::Load(files);
    if (!atlas) return 1;  // the atlas has said why
    return atlas->Save(argv[1]) ? 0 : 1;
}
