// One full frame of a busy scene through the software renderer: a 640 x 480
// JPEG background (made here and read back through the image reader), then 80
// disc sprites of 96 x 64, a third mirrored, a third at opacity below 1, 20
// with an add colour. Prints the median frame time and its share of the
// 1/30 s period.
#include "FrameTiming.h"
#include "Sprites.h"

#include "engine/core/Object.h"
#include "host/Services.h"
#include "host/SystemClock.h"
#include "platform/BlitTimer.h"
#include "platform/DDrawGraphics.h"
#include "platform/MemorySurface.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int screenW = 640, screenH = 480;

// A smooth procedural picture, written as a JPEG of quality 90.
void writeBackground(const std::string& path)
{
    // Without the file nothing is written or reported here; the width check in main stops the run.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager goes in before jpeg_create_compress, which may already report errors
    // through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, file);
    c.image_width = screenW;
    c.image_height = screenH;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it has to be set before this call, and the quality
    // after it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(screenW * 3);
    // jpeg_write_scanlines advances next_scanline, so the loop keeps no row counter of its own.
    while (c.next_scanline < c.image_height) {
        const int y = static_cast<int>(c.next_scanline);
        for (int x = 0; x < screenW; ++x) {
            // Red stays within 10 to 70, green within 90 to 149 and blue within 100 to 200, so no
            // cast to a byte wraps.
            row[x * 3] = static_cast<unsigned char>(40 + 30 * std::sin(x * 0.02 + y * 0.01));
            row[x * 3 + 1] = static_cast<unsigned char>(90 + 60 * y / screenH);
            row[x * 3 + 2] = static_cast<unsigned char>(150 + 50 * std::cos(y * 0.03));
        }
        JSAMPROW rows[1] = { row.data() };
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // Closed only after jpeg_finish_compress, which still writes the last of the data to the file.
    std::fclose(file);
}

struct Sprite {
    float x, y;
    bool mirrored, faded, added;
};

struct Scene {
    Scene()
    {
        // The process id in the folder's name keeps benchmarks running at the same time from
        // sharing or deleting each other's picture.
        const std::filesystem::path dir
            = std::filesystem::temp_directory_path() / ("qz-bench-frame-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        const std::string path = (dir / "background.jpg").string();
        writeBackground(path);
        background = new MemorySurface();
        background->load(path);
        std::filesystem::remove_all(dir);

        // The pitch equals the width because discSprite packs its rows; a padded pitch would not
        // fit the vector assigned next.
        sprite = new BenchSurface(96, 64, 96);
        sprite->pixels() = discSprite(96, 64);
        sprite->setAlphaType(Surface::AlphaBlend, 0);
        sprite->setPivotMode(1);
        unsigned seed = 12345;
        // A linear congruential generator with a fixed seed, so each run draws the same scene.
        // Unsigned overflow wraps by definition, and the shift drops the low bits, which repeat
        // soonest.
        auto next = [&](int range) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<float>((seed >> 8) % static_cast<unsigned>(range));
        };
        // Braces evaluate left to right, so x is drawn before y. Mirroring and fading exclude each
        // other, with 27 sprites each, but the add colour overlaps both: sprite 0 is mirrored and
        // tinted, sprite 4 faded and tinted.
        for (int i = 0; i < 80; ++i)
            sprites.push_back({ next(screenW), next(screenH), i % 3 == 0, i % 3 == 1, i % 4 == 0 });
    }

    void draw(SurfaceBase& display)
    {
        resetBlitStats();
        DDrawGraphics canvas(&display);
        canvas.drawImage(background.get());
        for (const Sprite& s : sprites) {
            // The push and pop pair keeps one sprite's position, mirroring, opacity and add colour
            // from carrying over to the next.
            canvas.push();
            canvas.translate(s.x, s.y);
            if (s.mirrored)
                canvas.scale(-1.0f, 1.0f);
            if (s.faded)
                canvas.multiplyOpacity(0.7f);
            if (s.added)
                canvas.addToAddColor(0.2f, 0.1f, 0.0f);
            canvas.drawImage(sprite.get());
            canvas.pop();
        }
    }

    engine::RefPtr<MemorySurface> background;
    engine::RefPtr<BenchSurface> sprite;
    std::vector<Sprite> sprites;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    host::SystemClock clock;
    // The services hold a pointer to this local, so the clock is declared before the scene and
    // outlives it.
    host::services().clock = &clock;
    Scene scene;
    if (scene.background->getWidth() != screenW) {
        std::fprintf(stderr, "frame: the background did not load\n");
        return 1;
    }
    printFrameMedian("frame", [&](SurfaceBase& display) { scene.draw(display); });
    benchmark::Shutdown();
}
