#pragma once

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace zeplara {

// The game's font, a free sans-serif face installed by the system's font packages (DejaVu Sans
// on Debian), found through fontconfig and opened with SDL_ttf once per pixel size.
class FontLibrary final {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font with an em of `pixelSize` pixels (clamped to a sane range); null when no font
    // file can be found or opened (logged once). Owned by the library.
    TTF_Font* font(int pixelSize, bool bold);
    // The font file fontconfig picks; empty if it finds none. Looked up once per process.
    static const std::string& fontFile(bool bold);

private:
    struct Faces {
        std::string regular;
        std::string bold;
    };
    // Where the machine keeps the two faces, in a file per machine (FontLibraryDesktop.cpp asks
    // fontconfig, FontLibraryWeb.cpp names the page's packed files).
    static Faces lookUpFaces();

    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    bool ready_ = false;
    bool reported_ = false;
};

}  // namespace zeplara
