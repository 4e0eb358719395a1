#include "platform/JpegReader.h"

#include "engine/core/Exception.h"
#include "engine/core/Surface.h"
#include "host/Files.h"
#include "platform/ImageSize.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>

namespace {

// The most memory libjpeg may take for one image: enough for a progressive
// image at the size limit, far below what a forged header could ask for.
// Mended: image size bounded
constexpr long maxDecoderMemory = 256L * 1024 * 1024;
// The most scans a progressive image may have: each scan passes over the
// whole image again, and a forged file of thousands of tiny scans would
// take minutes. A usual progressive image has about ten.
// Mended: progressive scans bounded
constexpr int maxScans = 500;

} // namespace

// Mended: library errors leave by longjmp
// libjpeg's fatal errors leave through longjmp back into the function that
// called it; those functions keep no C++ object with a destructor, so the
// jump skips nothing. Warnings are silent.
struct JpegReader::Decoder {
    jpeg_decompress_struct info {};
    jpeg_error_mgr errors {};
    jpeg_progress_mgr progress {};
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};

    static void onError(j_common_ptr info)
    {
        Decoder* decoder = reinterpret_cast<Decoder*>(info->client_data);
        (*info->err->format_message)(info, decoder->message);
        std::longjmp(decoder->jump, 1);
    }
    // Quirk: cut jpeg loads with a warning
    static void onMessage(j_common_ptr, int) { }
    // Called as libjpeg reads: ends an image with too many scans as an error.
    static void onProgress(j_common_ptr info)
    {
        auto* image = reinterpret_cast<j_decompress_ptr>(info);
        if (image->input_scan_number <= maxScans)
            return;
        Decoder* decoder = reinterpret_cast<Decoder*>(info->client_data);
        std::snprintf(
            decoder->message, sizeof decoder->message, "JPEG file has more than %d scans", maxScans);
        std::longjmp(decoder->jump, 1);
    }
};

JpegReader::JpegReader() = default;

JpegReader::~JpegReader() { close(); }

void JpegReader::fail() { throw engine::Exception(m_decoder->message); }

void JpegReader::open(const std::string& path)
{
    close();
    m_file = host::openFile(path, "rb");
    if (!m_file)
        throw engine::Exception::withDetail("cannot open image " + path);
    m_decoder = std::make_unique<Decoder>();
    if (!readHeader())
        fail();
    checkImageSize(m_decoder->info.image_width, m_decoder->info.image_height, path);
    if (!startDecompress())
        fail();
}

bool JpegReader::readHeader()
{
    Decoder& d = *m_decoder;
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = &Decoder::onError;
    d.errors.emit_message = &Decoder::onMessage;
    d.info.client_data = &d;
    d.progress.progress_monitor = &Decoder::onProgress;
    if (setjmp(d.jump))
        return false;
    jpeg_create_decompress(&d.info);
    d.info.mem->max_memory_to_use = maxDecoderMemory;
    d.info.progress = &d.progress;
    jpeg_stdio_src(&d.info, m_file);
    jpeg_read_header(&d.info, TRUE);
    return true;
}

bool JpegReader::startDecompress()
{
    Decoder& d = *m_decoder;
    if (setjmp(d.jump))
        return false;
    // Mended: grey jpegs load as rgb
    // Straight into our pixel layout, B, G, R and an alpha of 255: the same
    // colour conversion as to RGB, the bytes written in our order.
    d.info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&d.info);
    return true;
}

int JpegReader::width() const { return m_decoder ? static_cast<int>(m_decoder->info.output_width) : 0; }

int JpegReader::height() const { return m_decoder ? static_cast<int>(m_decoder->info.output_height) : 0; }

void JpegReader::read(const LockedPixels& pixels)
{
    if (!readRows(pixels))
        fail();
}

bool JpegReader::readRows(const LockedPixels& pixels)
{
    Decoder& d = *m_decoder;
    if (setjmp(d.jump))
        return false;
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = pixels.rowBytes(static_cast<int>(d.info.output_scanline));
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

void JpegReader::close()
{
    // Safe on a structure that was never created: it holds no memory yet.
    if (m_decoder)
        jpeg_destroy_decompress(&m_decoder->info);
    m_decoder.reset();
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}
