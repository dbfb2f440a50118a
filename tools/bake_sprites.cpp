// cw_bake CONTENT OUT: bakes the content folder's shape recipes into OUT for the first start.
#include <iostream>

#include "engine/render/SpriteBake.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: cw_bake CONTENT_DIR OUT_DIR\n";
        return 2;
    }
    const engine::BakeResult r = engine::BakeSprites(argv[1], argv[2]);
    for (const auto& s : r.skipped) std::cerr << "cw_bake: skipped " << s << "\n";
    std::cout << "cw_bake: " << r.baked << " baked, " << r.kept << " unchanged, " << r.skipped.size() << " skipped\n";
    return 0;
}
