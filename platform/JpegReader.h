// Reads JPEG files through libjpeg into locked 32-bit pixels, as RGB with an
// opaque alpha byte, decoded straight into the pixels' B, G, R, A layout.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

struct LockedPixels;

class JpegReader {
public:
    JpegReader();
    ~JpegReader();
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    // Opens the file, reads its header and starts decompressing. A file that
    // cannot be opened throws an exception with an empty message; libjpeg's
    // errors, an image beyond the size limits and a progressive image of
    // more than 500 scans throw with their text.
    void open(const std::string& path);
    // The output size.
    int width() const;
    int height() const;
    // Every row: bytes B, G, R from the file and A 255. The pixels are as
    // wide as the image.
    void read(const LockedPixels& pixels);
    void close();

private:
    struct Decoder;
    bool readHeader();
    bool startDecompress();
    bool readRows(const LockedPixels& pixels);
    [[noreturn]] void fail();

    std::FILE* m_file = nullptr;
    std::unique_ptr<Decoder> m_decoder;
};
