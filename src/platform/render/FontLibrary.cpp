/*
 * Finds the regular and bold font files once per process and hands out SDL_ttf fonts from a cache
 * keyed by pixel size and weight. A font is opened on its first request and stays open until the
 * library is destroyed. Failure at any stage ends in a null font, which callers must expect.
 */
#include "platform/render/FontLibrary.h"

#include <algorithm>

#include <SDL2/SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include "platform/base/Log.h"

namespace zeplara {
namespace {

// Sizes are clamped before the cache look-up, so requests for 500 and 900 pixels share the font
// opened at 400.
constexpr int SMALLEST_FONT = 4;
constexpr int LARGEST_FONT = 400;

struct FontFiles {
    std::string regular;
    std::string bold;
};

#ifdef __EMSCRIPTEN__
// The browser has no font catalogue: the page packs the two faces at these paths.
FontFiles lookUp() { return {"/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf"}; }
#else
// Fontconfig returns its nearest match, so the file may belong to another family than the one
// named; an empty string means no match.
std::string match(FcConfig* config, const char* name) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    if (!pattern) return {};
    FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    // The path points into the found pattern, so it is copied before that pattern is destroyed.
    if (found && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && path) {
        file = reinterpret_cast<const char*>(path);
    }
    if (found) FcPatternDestroy(found);
    FcPatternDestroy(pattern);
    return file;
}

// A configuration of our own, dropped after the look-up: nothing of fontconfig stays behind.
FontFiles lookUp() {
    FontFiles files;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return files;
    files.regular = match(config, "DejaVu Sans");
    files.bold = match(config, "DejaVu Sans:bold");
    FcConfigDestroy(config);
    return files;
}
#endif

}  // namespace

FontLibrary::FontLibrary() {
    ready_ = TTF_Init() == 0;
    if (!ready_) Log::error(std::string("Text is not drawn: SDL_ttf did not start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    if (ready_) TTF_Quit();
}

const std::string& FontLibrary::fontFile(bool bold) {
    static const FontFiles files = lookUp();
    // Without a bold file, bold text falls back to the regular face.
    return bold && !files.bold.empty() ? files.bold : files.regular;
}

TTF_Font* FontLibrary::font(int pixelSize, bool bold) {
    if (!ready_) return nullptr;
    const int size = std::clamp(pixelSize, SMALLEST_FONT, LARGEST_FONT);
    const auto key = std::make_pair(size, bold);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    const std::string& file = fontFile(bold);
    TTF_Font* opened = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), size);
    if (!opened && !reported_) {
        reported_ = true;
        Log::error(file.empty() ? std::string("Text is not drawn: fontconfig finds no DejaVu Sans or other sans-serif font")
                                : "Text is not drawn: cannot open font '" + file + "': " + TTF_GetError());
    }
    // A failed open is stored as null too, so later requests for this key do not try the disk
    // again.
    fonts_[key] = opened;
    return opened;
}

}  // namespace zeplara
