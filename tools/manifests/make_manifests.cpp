// Writes manifest/<library>.json from the folders under assets/ (run by the
// build; the argument is the project root).
#include "openfl/utils/AssetManifest.h"

int main(int argc, char** argv) {
    std::string root = argc > 1 ? argv[1] : ".";
    return openfl::AssetManifest::writeAll(root) ? 0 : 1;
}
