// Drawing a busy frame through the engine against the same draws made with SDL alone, and the
// time from process start to the Demo scene's first presented frame against a minimal SDL
// program that opens a window and presents one frame.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>

#include "BenchRegistry.h"
#include "WindowProcess.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/RendererSetup.h"
#include "platform/ui/SpriteAssets.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "platform/ui/WorldText.h"

namespace zeplara::bench {
namespace {

// The camera height and the pixel-to-world conversion below derive from this size, but
// UI_PER_PIXEL and the HUD coordinates in levelFrame() are written for 1280 x 720 and have to be
// changed by hand with it. The probe's window uses the same size.
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int SPRITES = 150;
constexpr int WORLD_TEXTS = 20;
// 72 pixels a world unit: a camera 10 units high on a 720-pixel screen.
constexpr float PIXELS_PER_UNIT = 72.0f;
// UI units per pixel on a 1280 x 720 screen (the canvas scale there is 2/3).
constexpr float UI_PER_PIXEL = 1.5f;
// timeToFirstFrame() sets this in the child's environment and minimalSdlProgram looks for it. Only
// its presence counts, not its value.
constexpr const char* PROBE_VARIABLE = "ZEPLARA_BENCH_MINIMAL_SDL";

// One thing drawn, in screen pixels; both sides of the comparison draw exactly these.
struct Draw {
    // Sprite and WorldText belong to the world and are ordered by z. Image and UiText belong to
    // the HUD and keep their order in the list.
    enum class Kind { Sprite, WorldText, Image, UiText };
    Draw(Kind drawn, std::string what) : kind(drawn), sprite(std::move(what)) {}
    Kind kind;
    std::string sprite;  // or the text
    // Measured from the top left corner with y running down, as SDL does. EngineScene flips y for
    // its own coordinates.
    float centreX = 0, centreY = 0;
    int width = 0, height = 0;  // for texts: the font's pixel size in `height`
    // Positive turns counterclockwise, which is why PlainScene negates it for SDL.
    float degrees = 0;
    bool mirrored = false;
    // A larger z lies further back and is drawn earlier. The HUD kinds leave it at 0 and nothing
    // reads it for them.
    float z = 0;
    Color color;
};

// levelFrame() picks from these with i % 8, so the divisor has to follow the length of this list.
const char* const SPRITE_NAMES[] = {"demo_balloon", "demo_star_0", "demo_bubble", "demo_cloud", "demo_figure_idle",
                                    "demo_figure_run_1", "demo_star_1", "demo_figure_fly_0"};

// A level's worth of world: balloons, characters, stars, bubbles and clouds, some tinted, some
// fading, some turned or facing left; money texts; and a full HUD.
std::vector<Draw> levelFrame() {
    // The fixed seed repeats the same sequence on each run, which keeps runs comparable. Every
    // call of `uniform` advances it, so adding or removing one shifts all the values drawn after
    // it.
    std::mt19937 random(7);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    std::vector<Draw> draws;
    for (int i = 0; i < SPRITES; ++i) {
        Draw d{Draw::Kind::Sprite, SPRITE_NAMES[i % 8]};
        d.centreX = uniform(40, WIDTH - 40);
        d.centreY = uniform(40, HEIGHT - 40);
        // Truncated to whole pixels, because this is also the size the SVG is rasterised at on the
        // plain side. Sprites are square.
        d.width = static_cast<int>(uniform(36, 110));
        d.height = d.width;
        d.z = uniform(-5, 5);
        if (i % 3 == 0) d.color = {uniform(0.3f, 1), uniform(0.3f, 1), uniform(0.3f, 1), 1};
        // Has to follow the tint above, which assigns a whole colour with alpha 1. Sprite 21 meets
        // both conditions: it keeps its random tint and then fades to 0.6.
        if (i % 10 == 1) d.color.a = 0.6f;
        // Remainders 2 and 7 never coincide, so no sprite is both turned and mirrored, and each
        // case covers 10 of the 150 sprites.
        if (i % 15 == 2) d.degrees = uniform(-30, 30);
        if (i % 15 == 7) d.mirrored = true;
        draws.push_back(d);
    }
    for (int i = 0; i < WORLD_TEXTS; ++i) {
        Draw d{Draw::Kind::WorldText, "+$" + std::to_string(50 * (i + 1))};
        d.centreX = uniform(80, WIDTH - 80);
        d.centreY = uniform(60, HEIGHT - 60);
        d.height = 29;
        // Sprites stay within -5 to 5, so -6 puts the money texts in front of all of them.
        d.z = -6;
        d.color = {1, 0.9f, 0.4f, i % 4 == 0 ? 0.5f : 1.0f};
        draws.push_back(d);
    }
    auto image = [&](const char* sprite, float x, float y, int w, int h, Color color = {}) {
        Draw d{Draw::Kind::Image, sprite};
        d.centreX = x;
        d.centreY = y;
        d.width = w;
        d.height = h;
        d.color = color;
        draws.push_back(d);
    };
    // Leaves the width at 0: a text's width is known only once its font has rendered it.
    auto label = [&](const std::string& text, float x, float y, int size) {
        Draw d{Draw::Kind::UiText, text};
        d.centreX = x;
        d.centreY = y;
        d.height = size;
        d.color = {1, 1, 1, 1};
        draws.push_back(d);
    };
    // From here the order of the calls is the order of drawing, so a panel or button has to come
    // before whatever sits on it.
    image("ui_panel", 640, 30, 1280, 60, {0.1f, 0.1f, 0.2f, 0.6f});
    label("$12450", 90, 30, 32);
    label("Balloons 37", 330, 30, 26);
    label("Level 7 - Combat", 640, 30, 26);
    for (int life = 0; life < 3; ++life) {
        image("demo_balloon", 1000.0f + 60.0f * life, 30, 32, 48, {0.95f, 0.3f, 0.3f, 1});
        // Offset 20 right and 6 down from its balloon, so each star overlaps the lower right of
        // the life it belongs to: 1020, 36 over 1000, 30 for the first.
        image("demo_star_2", 1020.0f + 60.0f * life, 36, 20, 20);
    }
    image("ui_button", 1240, 30, 60, 44);
    const float buttons[][2] = {{85, 620}, {270, 620}, {1195, 620}, {1010, 620}};
    for (const auto& at : buttons) {
        image("ui_button", at[0], at[1], 160, 150, {1, 1, 1, 0.75f});
        image("demo_figure_idle", at[0], at[1], 110, 110);
    }
    image("ui_panel", 640, 660, 560, 70, {1, 1, 1, 0.85f});
    label("Pop every balloon before the time runs out!", 640, 660, 24);
    return draws;
}

// The engine's side: the frame above as a scene of sprites, world texts and a canvas.
struct EngineScene {
    std::unique_ptr<Engine> engine;

    EngineScene(const std::vector<Draw>& draws) : engine(std::make_unique<Engine>(ZEPLARA_CONTENT_DIR)) {
        engine->loadContent();
        GameObject& eye = engine->createObject("Camera");
        // 720 / 72 = 10 world units, which makes one world unit cover exactly 72 pixels of the
        // screen.
        eye.addComponent<Camera>().visibleHeight = HEIGHT / PIXELS_PER_UNIT;
        GameObject& canvasObject = engine->createObject("Canvas");
        canvasObject.addComponent<Canvas>();
        int count = 0;
        for (const Draw& d : draws) {
            const std::string name = "D" + std::to_string(count++);
            if (d.kind == Draw::Kind::Sprite || d.kind == Draw::Kind::WorldText) {
                GameObject& object = engine->createObject(name);
                // Moves the origin from the top left corner to the middle of the screen and turns
                // y upwards. Pixel (640, 360) becomes (0, 0), and pixel (1000, 0) becomes (5, 5).
                object.setLocalPosition({(d.centreX - WIDTH / 2.0f) / PIXELS_PER_UNIT,
                                         (HEIGHT / 2.0f - d.centreY) / PIXELS_PER_UNIT, d.z});
                // Facing left is a half turn about the vertical axis here, where the plain side
                // uses a horizontal flip.
                object.setLocalEulerAngles({0, d.mirrored ? 180.0f : 0.0f, d.degrees});
                if (d.kind == Draw::Kind::Sprite) {
                    auto& sprite = object.addComponent<SpriteRenderer>();
                    sprite.sprite.name = d.sprite;
                    sprite.size = {d.width / PIXELS_PER_UNIT, d.height / PIXELS_PER_UNIT};
                    sprite.color = d.color;
                } else {
                    auto& text = object.addComponent<WorldText>();
                    text.text = d.sprite;
                    // 29 pixels become about 0.4 world units, which the camera shows as 29 pixels
                    // again.
                    text.size = d.height / PIXELS_PER_UNIT;
                    text.color = d.color;
                }
                continue;
            }
            GameObject& object = engine->createObject(name, &canvasObject);
            auto& box = object.addComponent<RectTransform>();
            // Both anchors on the corner at (0, 0) make the position below an offset from the
            // bottom left, hence HEIGHT - centreY. The top panel at (640, 30) lands at (960, 1035)
            // in a canvas of 1920 x 1080 units.
            box.anchorMin = box.anchorMax = {0, 0};
            // Texts carry no width of their own, so they get a box of 1200 x 60 pixels, roomy
            // enough for the longest label.
            const float w = d.kind == Draw::Kind::Image ? d.width : 1200;
            const float h = d.kind == Draw::Kind::Image ? d.height : 60;
            box.anchoredPosition = {d.centreX * UI_PER_PIXEL, (HEIGHT - d.centreY) * UI_PER_PIXEL};
            box.sizeDelta = {w * UI_PER_PIXEL, h * UI_PER_PIXEL};
            if (d.kind == Draw::Kind::Image) {
                auto& image = object.addComponent<UIImage>();
                image.sprite.name = d.sprite;
                image.color = d.color;
            } else {
                auto& text = object.addComponent<UIText>();
                text.text = d.sprite;
                // A 32 pixel label asks for 48 units, and the canvas scale of 2/3 brings it back
                // to 32 pixels.
                text.fontSize = d.height * UI_PER_PIXEL;
                text.color = d.color;
                // Keeps the label on one line, as TTF_RenderUTF8_Blended draws it on the plain
                // side.
                text.wrap = false;
            }
        }
    }
};

// SDL's side: the same textures made beforehand, drawn in the same order with the same tints.
struct PlainScene {
    struct Item {
        // Owned by the scene: made in its constructor and destroyed in its destructor, one texture
        // per item even where two items show the same sprite.
        SDL_Texture* texture;
        SDL_FRect target;
        float degrees;
        bool mirrored;
        Color color;
    };
    std::vector<Item> items;
    FontLibrary fonts;

    // Takes the list by value because it reorders it; the caller's list keeps its order.
    PlainScene(SDL_Renderer* renderer, std::vector<Draw> draws) {
        // The world back to front, as the engine sorts it; the HUD after it in order.
        std::stable_partition(draws.begin(), draws.end(), [](const Draw& d) {
            return d.kind == Draw::Kind::Sprite || d.kind == Draw::Kind::WorldText;
        });
        // After the partition the first HUD draw marks the end of the world. With no HUD at all
        // this is the end of the list, and everything is sorted.
        const auto world = std::find_if(draws.begin(), draws.end(), [](const Draw& d) {
            return d.kind == Draw::Kind::Image || d.kind == Draw::Kind::UiText;
        });
        // Largest z first, so nearer things cover further ones. Equal z keeps the order of the
        // list, which the stable sort guarantees.
        std::stable_sort(draws.begin(), world, [](const Draw& a, const Draw& b) { return a.z > b.z; });
        for (const Draw& d : draws) {
            SDL_Surface* surface = nullptr;
            if (d.kind == Draw::Kind::Sprite || d.kind == Draw::Kind::Image) {
                const SvgSource* svg = SpriteAssets::find(ZEPLARA_CONTENT_DIR, d.sprite);
                // Has to outlive the stream, since SDL_RWFromConstMem reads this memory in place
                // without copying it.
                const std::string document = svg->sizedDocument(d.width, d.height);
                SDL_RWops* stream = SDL_RWFromConstMem(document.data(), static_cast<int>(document.size()));
                surface = IMG_LoadSizedSVG_RW(stream, d.width, d.height);
                // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here.
                SDL_RWclose(stream);
            } else {
                // Rendered in white so that the colour modulation in draw(), which multiplies,
                // yields the wanted colour itself.
                surface = TTF_RenderUTF8_Blended(fonts.font(d.height, false), d.sprite.c_str(), SDL_Color{255, 255, 255, 255});
            }
            SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            // Read before the surface is freed. Texts get their size only here.
            const float w = static_cast<float>(surface->w);
            const float h = static_cast<float>(surface->h);
            SDL_FreeSurface(surface);
            // Turns the centre into a top left corner on whole pixels: centre 90 with width 101
            // gives 39.5, rounded to 40. The casts to int in draw() therefore lose nothing.
            items.push_back({texture, {std::round(d.centreX - w / 2), std::round(d.centreY - h / 2), w, h}, d.degrees, d.mirrored,
                             d.color});
        }
    }
    ~PlainScene() {
        for (Item& item : items) SDL_DestroyTexture(item.texture);
    }
    void draw(SDL_Renderer* renderer) const {
        SDL_SetRenderDrawColor(renderer, 48, 76, 120, 255);
        SDL_RenderClear(renderer);
        for (const Item& item : items) {
            // Scales 0..1 to 0..255 and drops the fraction, so 0.5 becomes 127. The values must
            // stay within 0..1 to fit a Uint8.
            SDL_SetTextureColorMod(item.texture, static_cast<Uint8>(item.color.r * 255), static_cast<Uint8>(item.color.g * 255),
                                   static_cast<Uint8>(item.color.b * 255));
            SDL_SetTextureAlphaMod(item.texture, static_cast<Uint8>(item.color.a * 255));
            // Upright items take the plain copy with an integer rectangle; only turned or mirrored
            // ones pay for the extended call.
            if (item.degrees == 0 && !item.mirrored) {
                const SDL_Rect target{static_cast<int>(item.target.x), static_cast<int>(item.target.y),
                                      static_cast<int>(item.target.w), static_cast<int>(item.target.h)};
                SDL_RenderCopy(renderer, item.texture, nullptr, &target);
            } else {
                // SDL turns clockwise for positive angles, hence the minus. The null centre turns
                // the item about the middle of its target.
                SDL_RenderCopyExF(renderer, item.texture, nullptr, &item.target, -item.degrees, nullptr,
                                  item.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            }
        }
    }
};

// Both sides on one offscreen software screen, made once for the whole run.
struct DrawComparison {
    // Declared first so that it is destroyed last: the other members draw through its SDL
    // renderer.
    OffscreenTarget target;
    std::unique_ptr<FrameRenderer> renderer;
    std::unique_ptr<EngineScene> engineScene;
    std::unique_ptr<PlainScene> plainScene;
    // Stays false when the offscreen target does not open. The pointers above are then null, so
    // callers check this before drawing.
    bool ready = false;

    // Built on the first call and shared by both benchmarks and the draw_frame ratio. A failed
    // opening is not tried again.
    static DrawComparison& instance() {
        static DrawComparison comparison;
        return comparison;
    }
    DrawComparison() {
        std::string error;
        if (!target.open(WIDTH, HEIGHT, error)) {
            std::fprintf(stderr, "draw_frame: %s\n", error.c_str());
            return;
        }
        const std::vector<Draw> draws = levelFrame();
        renderer = std::make_unique<FrameRenderer>(target.renderer());
        engineScene = std::make_unique<EngineScene>(draws);
        // Makes all its textures at once, so the plain side needs no warm-up frames of its own.
        plainScene = std::make_unique<PlainScene>(target.renderer(), draws);
        // The first frame rasterises; what is measured is the steady frame.
        drawEngine();
        drawEngine();
        ready = true;
    }
    // The plain scene's textures must be destroyed while the SDL renderer that made them still
    // exists, so everything goes before the target does.
    ~DrawComparison() {
        plainScene.reset();
        engineScene.reset();
        renderer.reset();
    }
    // Presenting is part of both drawEngine() and drawPlain(), so its cost falls on both sides
    // alike.
    void drawEngine() {
        renderer->draw(*engineScene->engine, WIDTH, HEIGHT);
        SDL_RenderPresent(target.renderer());
    }
    void drawPlain() {
        plainScene->draw(target.renderer());
        SDL_RenderPresent(target.renderer());
    }
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DrawFrameEngine(benchmark::State& state) {
    DrawComparison& comparison = DrawComparison::instance();
    if (!comparison.ready) return state.SkipWithError("no offscreen renderer");
    for (auto _ : state) comparison.drawEngine();
    const FrameRenderer::Stats& stats = comparison.renderer->stats();
    state.counters["sprites"] = stats.sprites;
    state.counters["texts"] = stats.worldTexts + stats.uiTexts;
    state.counters["images"] = stats.images;
    state.counters["rasterised"] = stats.rasterised;
}
BENCHMARK(BM_DrawFrameEngine)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_DrawFramePlainSdl(benchmark::State& state) {
    DrawComparison& comparison = DrawComparison::instance();
    if (!comparison.ready) return state.SkipWithError("no offscreen renderer");
    for (auto _ : state) comparison.drawPlain();
}
BENCHMARK(BM_DrawFramePlainSdl)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Alternating rounds of each, so that a busy machine slows both alike; the medians compared.
const RatioReport drawFrameRatio("draw_frame", []() -> double {
    DrawComparison& comparison = DrawComparison::instance();
    if (!comparison.ready) return std::nan("");
    std::vector<double> engineTimes;
    std::vector<double> plainTimes;
    for (int round = 0; round < 40; ++round) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 10; ++i) comparison.drawEngine();
        // Seconds for ten frames to microseconds for one: 1e6 / 10 = 1e5. A round of 0.02 s gives
        // 2000, printed below as 2.00 ms.
        engineTimes.push_back(secondsSince(start) * 1e5);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < 10; ++i) comparison.drawPlain();
        plainTimes.push_back(secondsSince(start) * 1e5);
    }
    const TimingSummary engine = summarise(engineTimes);
    const TimingSummary plain = summarise(plainTimes);
    std::printf("draw_frame: engine %.2f ms, plain SDL %.2f ms a frame (median; %d sprites, %d world texts, HUD)\n",
                engine.median / 1000.0, plain.median / 1000.0, SPRITES, WORLD_TEXTS);
    // Engine over plain: 3 ms against 2 ms gives 1.5.
    return engine.median / plain.median;
});

// The minimal SDL program: when the bench is started with PROBE_VARIABLE set it is only that,
// before main runs. It links the same libraries as the game, so both pay the same loading.
const bool minimalSdlProgram = [] {
    // An ordinary start leaves here at once and goes on to main.
    if (!std::getenv(PROBE_VARIABLE)) return false;
    std::string error;
    // Ends the process without running exit handlers or static destructors. The nonzero status
    // makes timeToFirstFrame() report a failure.
    if (!startVideo("", error)) std::_Exit(1);
    SDL_Window* window = SDL_CreateWindow("probe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH, HEIGHT,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? createRenderer(window, true, error) : nullptr;
    if (!renderer) std::_Exit(1);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    // Taken right after the present, so printing and teardown are not counted. On Linux the steady
    // clock is shared by all processes, which lets the parent subtract its own reading from this
    // one.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("first-frame %.6f\n", std::chrono::duration<double>(now).count());
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    // Leaves from inside a static initialiser, so main never runs. The parent accepts the printed
    // time only with status 0.
    std::exit(0);
}();

// On Linux this link names the running executable, so the programs beside it are found whatever
// the working directory.
std::filesystem::path ownFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

// Seconds from spawning `arguments` to the first frame it presents, as it reports it on stdout
// ("first-frame <monotonic seconds>"), with the offscreen video and dummy audio drivers so no
// display or sound card is needed; negative if it failed.
double timeToFirstFrame(const std::vector<std::string>& arguments, bool probe) {
    // This program only gets here when it is not the probe, so the probe's variable is unset.
    std::vector<std::string> environment = {"SDL_VIDEODRIVER=offscreen"};
    if (probe) environment.push_back(std::string(PROBE_VARIABLE) + "=1");
    int channel[2];
    if (pipe(channel) != 0) return -1.0;
    // Keeps the reading end out of the spawned program, which needs only the writing end.
    fcntl(channel[0], F_SETFD, FD_CLOEXEC);
    // Read before the spawn, so creating the process and loading its libraries count towards the
    // result.
    const double started = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const pid_t child = spawn(arguments, environment, channel[1]);
    // The parent's own writing end has to go, or the loop below would never see the end of the
    // pipe after the child exits.
    close(channel[1]);
    std::string output;
    char buffer[4096];
    ssize_t n;
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    // Checked only after both ends of the pipe are closed, so a failed spawn leaves no descriptor
    // open.
    if (child < 0) return -1.0;
    int status = 0;
    // Waits only after the output is drained: a child blocked on a full pipe would otherwise never
    // exit.
    waitpid(child, &status, 0);
    const size_t at = output.find("first-frame ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) return -1.0;
    // "first-frame " is 12 characters long, and strtod stops at the end of the number. A report of
    // 105.25 with a start at 105.00 gives 0.25 s.
    return std::strtod(output.c_str() + at + 12, nullptr) - started;
}

const RatioReport startupRatio("startup", []() -> double {
    const std::filesystem::path folder = ownFolder();
    const std::string game = (folder / "zeplara").string();
    const std::string bench = (folder / "zeplara-bench").string();
    // The process id gives each bench process a data folder of its own. The runs below share it,
    // so only the first one finds it empty.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("zeplara-startup-" + std::to_string(getpid()));
    const std::vector<std::string> demo = {game, "--scene", "Demo", "--frames", "1", "--report-first-frame",
                                           "--data", data.string()};
    // A first run fills the data folder and the system's file caches for both.
    if (timeToFirstFrame(demo, false) < 0 || timeToFirstFrame({bench}, true) < 0) {
        std::fprintf(stderr, "startup: %s or the probe did not run\n", game.c_str());
        return std::nan("");
    }
    std::vector<double> gameTimes;
    std::vector<double> probeTimes;
    // Game and probe take turns, so a change in machine load falls on both.
    for (int round = 0; round < 9; ++round) {
        gameTimes.push_back(timeToFirstFrame(demo, false) * 1e6);
        probeTimes.push_back(timeToFirstFrame({bench}, true) * 1e6);
    }
    // With an error code remove_all does not throw, so a folder that cannot be deleted does not
    // cost the measurement.
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    const TimingSummary gameTime = summarise(gameTimes);
    const TimingSummary probeTime = summarise(probeTimes);
    std::printf("startup: Demo to its first presented frame %.1f ms, minimal SDL window and frame %.1f ms (median of 9, "
                "from spawn, offscreen video)\n",
                gameTime.median / 1000.0, probeTime.median / 1000.0);
    return gameTime.median / probeTime.median;
});

}  // namespace
}  // namespace zeplara::bench
