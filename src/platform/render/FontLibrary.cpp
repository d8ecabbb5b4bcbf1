/*
 * Opens fonts on demand and keeps them by size and boldness until the library is destroyed.
 * Failures are kept too, as null, so a missing font costs one attempt per key.
 */
#include "platform/render/FontLibrary.h"

#include <algorithm>

#include <SDL2/SDL_ttf.h>

#include "platform/base/Log.h"

namespace zeplara {
namespace {

constexpr int SMALLEST_FONT = 4;
constexpr int LARGEST_FONT = 400;

}  // namespace

FontLibrary::FontLibrary() {
    ready_ = TTF_Init() == 0;
    if (!ready_) Log::error(std::string("Text is not drawn: SDL_ttf did not start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit, and the null entries of failed openings are skipped.
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    if (ready_) TTF_Quit();
}

const std::string& FontLibrary::fontFile(bool bold) {
    static const Faces files = lookUpFaces();
    return bold && !files.bold.empty() ? files.bold : files.regular;
}

TTF_Font* FontLibrary::font(int pixelSize, bool bold) {
    if (!ready_) return nullptr;
    // Clamping comes before the key is made, so requests for 1 and 4 pixels share the entry for 4,
    // and 1000 becomes 400.
    const int size = std::clamp(pixelSize, SMALLEST_FONT, LARGEST_FONT);
    const auto key = std::make_pair(size, bold);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    const std::string& file = fontFile(bold);
    TTF_Font* opened = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), size);
    // One flag covers both faces and every size, so only the first failure is logged.
    if (!opened && !reported_) {
        reported_ = true;
        Log::error(file.empty() ? std::string("Text is not drawn: fontconfig finds no DejaVu Sans or other sans-serif font")
                                : "Text is not drawn: cannot open font '" + file + "': " + TTF_GetError());
    }
    fonts_[key] = opened;
    return opened;
}

}  // namespace zeplara
