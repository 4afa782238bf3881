// artgen: builds the game's sprite atlases from the text sources in assets/art.
//
//   artgen --source assets/art --out build/assets/art [--stamp FILE]
//   artgen --source assets/art --preview sheet.png [--only PREFIX] [--scale N] [--pivots]
//
// The preview is a contact sheet of every sprite (or those whose names start with one of the
// comma-separated PREFIXes, building blocks starting with '_' included), scaled and labelled.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/artgen/atlas.h"
#include "tools/artgen/contact_sheet.h"
#include "tools/artgen/png_file.h"
#include "tools/artgen/sprite_builder.h"

namespace {

// Filled by parseOptions; an empty string means the option was not given. If both out and preview
// are set, main takes the preview path.
struct Options {
    std::string source;
    std::string out;
    std::string stamp;
    std::string preview;
    std::string only;
    int scale = 4;
    bool pivots = false;
};

int usage() {
    std::cerr << "usage: artgen --source DIR (--out DIR [--stamp FILE] | --preview FILE.png [--only PREFIX] "
                 "[--scale N] [--pivots])\n";
    // Exit code 2 marks a command line that could not be used, against 1 for a run that failed.
    return 2;
}

// Returns false for an unknown option, a missing value, or a line that lacks a source or has
// neither an output directory nor a preview file. An option given twice keeps its last value.
bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so that the loop does not read the value as
        // an option. False when the line ends first.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string scale;
        // Each branch yields true for failure. An option with a value fails when that value is
        // missing, --pivots takes none, so its comma expression sets the flag and yields false,
        // and an unknown word ends in the final true.
        if (arg == "--source" ? !value(options.source)
            : arg == "--out"   ? !value(options.out)
            : arg == "--stamp" ? !value(options.stamp)
            : arg == "--preview" ? !value(options.preview)
            : arg == "--only"  ? !value(options.only)
            : arg == "--scale" ? !value(scale)
            : arg == "--pivots" ? (options.pivots = true, false)
                                : true)
            return false;
        // scale is a fresh string for each argument, so this runs only right after --scale. Zero
        // and negative numbers become 1.
        if (!scale.empty()) options.scale = std::max(1, std::stoi(scale));
    }
    return !options.source.empty() && (!options.out.empty() || !options.preview.empty());
}

int writePreview(const artgen::ArtSources& sources, const Options& options) {
    artgen::SpriteBuilder builder(sources.palette, sources.document);
    std::vector<artgen::SheetItem> items;
    for (const auto& definition : sources.document.sprites()) {
        // Without --only, every sprite but the private ones is wanted. With it this starts as
        // false and a prefix has to match, which a private sprite may do too.
        bool wanted = options.only.empty() && !definition.isPrivate();
        std::istringstream prefixes(options.only);
        for (std::string prefix; std::getline(prefixes, prefix, ',');)
            wanted = wanted || (!prefix.empty() && definition.name.rfind(prefix, 0) == 0);
        if (!wanted) continue;
        const auto& sprite = builder.finished(definition.name, definition.where);
        items.push_back({definition.name, sprite.image, sprite.pivot});
    }
    const auto sheet = artgen::makeContactSheet(items, {options.scale, 1800, options.pivots});
    if (!artgen::writePng(options.preview, sheet)) {
        std::cerr << "artgen: cannot write " << options.preview << "\n";
        return 1;
    }
    std::cerr << "artgen: " << items.size() << " sprites on " << options.preview << " (" << sheet.width() << "x"
              << sheet.height() << ")\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) return usage();
    const auto started = std::chrono::steady_clock::now();
    // Exceptions from loading, building, drawing the preview or writing end as one message and
    // exit code 1.
    try {
        const auto sources = artgen::loadArtSources(options.source);
        // Returns before any atlas is built, so --out and --stamp have no effect next to
        // --preview.
        if (!options.preview.empty()) return writePreview(sources, options);

        const auto atlases = artgen::buildAtlases(sources.palette, sources.document);
        artgen::writeAtlases(atlases, options.out);
        std::size_t spriteCount = 0;
        for (const auto& atlas : atlases) spriteCount += atlas.sprites.size();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        std::cerr << "artgen: " << atlases.size() << " atlases, " << spriteCount << " sprites in " << ms.count()
                  << " ms\n";
        // Comes last, so an exception in an earlier step leaves an existing stamp file as it was.
        if (!options.stamp.empty()) {
            std::ofstream stamp(options.stamp, std::ios::trunc);
            stamp << "art generated\n";
        }
    } catch (const std::exception& error) {
        std::cerr << "artgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
