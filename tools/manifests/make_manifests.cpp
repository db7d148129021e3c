// Writes <library>.json from the folders under assets/ (run by the build;
// the arguments are the project root and the manifest folder, by default
// <root>/manifest).
#include "openfl/utils/AssetManifest.h"

int main(int argc, char** argv) {
    std::string root = argc > 1 ? argv[1] : ".";
    std::string out = argc > 2 ? argv[2] : "";
    return openfl::AssetManifest::writeAll(root, out) ? 0 : 1;
}
