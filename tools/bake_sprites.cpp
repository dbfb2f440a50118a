// cw_bake CONTENT OUT [SOUNDS_OUT]: bakes the content folder's shape recipes into OUT, and its
// sound recipes into SOUNDS_OUT, for the first start.
#include <iostream>

#include "engine/audio/ClipBake.h"
#include "engine/render/SpriteBake.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: cw_bake CONTENT_DIR OUT_DIR [SOUNDS_OUT_DIR]\n";
        return 2;
    }
    const engine::BakeResult r = engine::BakeSprites(argv[1], argv[2]);
    for (const auto& s : r.skipped) std::cerr << "cw_bake: skipped " << s << "\n";
    std::cout << "cw_bake: " << r.baked << " baked, " << r.kept << " unchanged, " << r.skipped.size() << " skipped\n";
    if (!r.indexed) std::cerr << "cw_bake: the header index of " << argv[2] << " could not be written\n";
    if (argc == 4) {
        const engine::ClipBakeResult c = engine::BakeClips(argv[1], argv[3]);
        for (const auto& s : c.skipped) std::cerr << "cw_bake: skipped sound " << s << "\n";
        std::cout << "cw_bake: sounds " << c.baked << " baked, " << c.kept << " unchanged, " << c.removed << " removed, "
                  << c.skipped.size() << " skipped\n";
    }
    return 0;
}
