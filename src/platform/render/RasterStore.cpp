#include "platform/render/RasterStore.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <thread>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include "platform/base/Log.h"
#include "platform/ui/RenderMemo.h"
#include "platform/ui/SpriteAssets.h"
#include "platform/ui/SvgSource.h"

namespace zeplara {
namespace {

// 256 MiB. At 4 bytes a pixel, a raster of 4096 × 4096 takes 64 MiB, so four of the largest fill
// it.
constexpr size_t SPRITE_CACHE_BYTES = size_t{256} << 20;
constexpr size_t TEXT_CACHE_BYTES = size_t{32} << 20;
constexpr unsigned MOST_RASTER_THREADS = 8;

// Touches no renderer and no member of the store, so worker threads can run it. The caller owns
// the returned surface; null means failure.
SDL_Surface* rasteriseSurface(const SvgSource& svg, int width, int height) {
    const std::string document = svg.sizedDocument(width, height);
    // The stream reads the document's memory without copying it, so the string must live until the
    // stream is closed.
    SDL_RWops* stream = SDL_RWFromConstMem(document.data(), static_cast<int>(document.size()));
    SDL_Surface* surface = stream ? IMG_LoadSizedSVG_RW(stream, width, height) : nullptr;
    if (stream) SDL_RWclose(stream);
    return surface;
}

}  // namespace

int RasterStore::rasterSide(float pixels) {
    // Rounds to the nearest pixel and keeps the result usable as a texture side: 63.5 gives 64,
    // 0.3 gives 1 instead of an empty raster, and 10000 gives 4096.
    return std::clamp(static_cast<int>(std::lround(pixels)), 1, LARGEST_RASTER);
}

RasterStore::RasterStore(SDL_Renderer* renderer)
    : renderer_(renderer), sprites_(SPRITE_CACHE_BYTES), texts_(TEXT_CACHE_BYTES) {}

void RasterStore::beginFrame() {
    ++frame_;
    rasterised_ = 0;
}

void RasterStore::endFrame() {
    sprites_.trim(frame_);
    texts_.trim(frame_);
}

void RasterStore::clear() {
    sprites_.clear();
    texts_.clear();
}

void RasterStore::startPlanning() {
    wanted_.clear();
    // The pointer doubles as the planning flag and as the list that spriteRaster() appends to.
    planning_ = &wanted_;
}

void RasterStore::rasterisePlanned() {
    planning_ = nullptr;
    if (!wanted_.empty()) {
        std::vector<Wanted> jobs;
        std::set<std::string> seen;
        for (Wanted& one : wanted_) {
            // Drawables sharing a sprite and size queue the same key; only the first becomes a
            // job, so the picture is made once. The set copies the key before the job is moved
            // away.
            if (seen.insert(one.key).second) jobs.push_back(std::move(one));
        }
        rasteriseTogether(jobs);
    }
    wanted_.clear();
}

void RasterStore::rasteriseTogether(std::vector<Wanted>& jobs) {
    std::vector<SDL_Surface*> surfaces(jobs.size(), nullptr);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t job = next++; job < jobs.size(); job = next++) {
            surfaces[job] = rasteriseSurface(*jobs[job].svg, jobs[job].width, jobs[job].height);
        }
    };
    const unsigned cores = rasterCores();
    const auto helpers = static_cast<unsigned>(std::min<size_t>({jobs.size(), cores, MOST_RASTER_THREADS})) - 1;
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i) threads.emplace_back(work);
    // Meanwhile the fonts are looked up, which the texts of the same frame will need.
    FontLibrary::fontFile(false);
    FontLibrary::fontFile(true);
    work();
    for (std::thread& thread : threads) thread.join();
    for (size_t job = 0; job < jobs.size(); ++job) {
        if (surfaces[job]) adopt(surfaces[job], *jobs[job].svg, std::move(jobs[job].key));
    }
}

const SvgSource* RasterStore::findSvg(const std::string& contentDir, const std::string& name, RenderMemo& memo) {
    // Only the name is compared, so a memo must stay with one content directory. A failed lookup
    // leaves a null pointer and is asked again next time.
    if (memo.svg && memo.svgName == name) return memo.svg;
    memo.svg = SpriteAssets::find(contentDir, name);
    memo.svgName = name;
    return memo.svg;
}

std::shared_ptr<RasterEntry> RasterStore::rasterise(const SvgSource& svg, std::string key, int width, int height) {
    return adopt(rasteriseSurface(svg, width, height), svg, std::move(key));
}

// Takes ownership of the surface, freeing it on success and on failure alike. A null surface is
// accepted and counts as a failure, logged only once per store.
std::shared_ptr<RasterEntry> RasterStore::adopt(SDL_Surface* surface, const SvgSource& svg, std::string key) {
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (!texture) {
        if (!reportedRasterFailure_) Log::error(std::string("A sprite could not be rasterised: ") + SDL_GetError());
        reportedRasterFailure_ = true;
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    auto entry = std::make_shared<RasterEntry>();
    entry->texture = texture;
    entry->width = surface->w;
    entry->height = surface->h;
    entry->source = &svg;
    entry->key = std::move(key);
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Adding comes after the size and key are set, because the cache files the entry by its key
    // and counts its bytes at once.
    sprites_.add(entry);
    ++rasterised_;
    return entry;
}

// Returns the raster to draw, which may have another size than asked for while the size is
// changing. Null means planning is under way or the raster could not be made.
std::shared_ptr<RasterEntry> RasterStore::spriteRaster(const SvgSource& svg, int width, int height, RenderMemo& memo) {
    std::shared_ptr<RasterEntry> last = memo.raster.lock();
    // A drawable may have switched sprites since its last draw; the old raster must then be
    // neither reused nor stretched.
    const bool sameSprite = last && last->source == &svg;
    std::shared_ptr<RasterEntry> use;
    if (sameSprite && last->width == width && last->height == height) {
        use = last;
    } else {
        // The sprite's address stands for its identity, which works because parsed sprites stay in
        // memory for the life of the process.
        std::string key = std::to_string(reinterpret_cast<uintptr_t>(&svg)) + ":" + std::to_string(width) + "x" +
                          std::to_string(height);
        use = sprites_.find(key);
        // While a size keeps changing (a growing balloon, a pulsing icon) the last raster is
        // stretched; the exact one is made once the size holds still for a frame.
        const bool resizing = sameSprite && (memo.wantedWidth != width || memo.wantedHeight != height);
        if (planning_) {
            // A resizing sprite is not queued, since the real draw will stretch its last raster.
            if (!use && !resizing) planning_->push_back({&svg, width, height, std::move(key)});
            return nullptr;
        }
        if (!use) use = resizing ? last : rasterise(svg, std::move(key), width, height);
    }
    // Planning leaves the memo untouched. Recording the wanted size here would make the real draw
    // believe the size had already held still.
    if (planning_) return nullptr;
    // Records the size asked for, not the size returned. With a 64 × 64 raster, a first request
    // for 70 × 70 stretches it and stores 70; a second request for 70 × 70 sees no change and
    // makes the exact raster, while one for 76 would stretch again.
    memo.wantedWidth = width;
    memo.wantedHeight = height;
    if (use) {
        use->lastUsed = frame_;
        memo.raster = use;
    }
    return use;
}

std::shared_ptr<RasterEntry> RasterStore::textRaster(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                                       float alignX, RenderMemo& memo) {
    // Texts are not planned; they are made during the real draw.
    if (planning_) return nullptr;
    // Alignments 0, 0.5 and 1 become 0, 1 and 2, so a bold centred "Hi" has the family "b1|Hi". At
    // 24 pixels and a wrap width of 300 its key is "24/300/b1|Hi".
    std::string family = (bold ? "b" : "r") + std::to_string(static_cast<int>(alignX * 2.0f)) + "|" + text;
    std::string key = std::to_string(pixelSize) + "/" + std::to_string(wrapWidth) + "/" + family;
    std::shared_ptr<RasterEntry> last = memo.raster.lock();
    std::shared_ptr<RasterEntry> use;
    if (last && last->key == key) {
        use = last;
    } else {
        use = texts_.find(key);
        // For texts the memo's wanted width and height hold the font size and wrap width. A
        // changed string, style or alignment alters the family, so an outdated text is not
        // stretched in place of the new one.
        const bool resizing = last && last->family == family &&
                              (memo.wantedWidth != pixelSize || memo.wantedHeight != wrapWidth);
        if (!use && resizing) use = last;
        if (!use) {
            TTF_Font* font = fonts_.font(pixelSize, bold);
            if (!font) return nullptr;
            auto entry = std::make_shared<RasterEntry>();
            entry->block = TextBlock::layout(font, text, wrapWidth, alignX);
            entry->pixelSize = pixelSize;
            entry->width = entry->block.width;
            entry->height = entry->block.height;
            entry->key = std::move(key);
            entry->family = std::move(family);
            if (SDL_Surface* surface = entry->block.render(font, text)) {
                entry->texture = SDL_CreateTextureFromSurface(renderer_, surface);
                SDL_FreeSurface(surface);
                if (entry->texture) {
                    SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(entry->texture, SDL_ScaleModeLinear);
                }
            }
            // An entry without a texture is stored as well, so a text that shows nothing is not
            // laid out again on every draw.
            texts_.add(entry);
            ++rasterised_;
            use = entry;
        }
    }
    memo.wantedWidth = pixelSize;
    memo.wantedHeight = wrapWidth;
    use->lastUsed = frame_;
    memo.raster = use;
    return use;
}

}  // namespace zeplara
