// Reads PNG files through libpng into locked 32-bit pixels: the whole image,
// its colour only (when a mask supplies the alpha), or a mask's alpha.
#pragma once

#include <cstdio>
#include <string>

struct LockedPixels;
struct png_struct_def;
struct png_info_def;

class PngReader {
public:
    PngReader() = default;
    ~PngReader() { close(); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // Opens the file and reads its header. A file that cannot be opened or is
    // not a PNG throws an exception with an empty message; libpng's own
    // errors, and an image beyond the size limits, throw with their text.
    void open(const std::string& path);
    int width() const { return m_width; }
    int height() const { return m_height; }
    // 2 when the colour type carries an alpha channel, otherwise 0.
    int hasAlpha() const;

    // All four bytes B, G, R, A of every pixel (A 255 without alpha).
    void read(const LockedPixels& pixels);
    // Bytes B, G, R only; the alpha bytes are left for a mask.
    void readColor(const LockedPixels& pixels);
    // This file as a mask: each alpha byte becomes the grey level of the
    // mask's pixel, or the mask's own alpha when it has one.
    void readAlpha(const LockedPixels& pixels);
    void close();

private:
    enum class Transform { full, color, alpha };
    bool readHeader();
    bool start(Transform transform);
    // count rows, stride bytes apart, once for each of the passes.
    bool readRows(unsigned char* first, std::size_t stride, int count, int passes);
    bool finish();
    [[noreturn]] void fail();

    static void onError(png_struct_def* png, const char* message);
    static void onWarning(png_struct_def*, const char*) { }

    std::string m_path;
    std::FILE* m_file = nullptr;
    png_struct_def* m_png = nullptr;
    png_info_def* m_info = nullptr;
    png_info_def* m_endInfo = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_colorType = 0;
    int m_bitDepth = 8;
    bool m_interlaced = false;
    bool m_transparency = false;
    int m_passes = 1;
    int m_channels = 0;
    std::size_t m_rowBytes = 0;
    char m_message[256] = {};
};
