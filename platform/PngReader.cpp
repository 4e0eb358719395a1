#include "platform/PngReader.h"

#include "engine/core/Exception.h"
#include "engine/core/Surface.h"
#include "host/Files.h"
#include "platform/ImageSize.h"

#include <png.h>

#include <cstring>
#include <vector>

// Mended: library errors leave by longjmp
// libpng leaves through longjmp. Every function below that calls into it sets
// its jump point first and answers false when an error came back to it; none
// of them keeps a C++ object with a destructor, so the jump skips nothing.
// The callers copy the message out and throw.

void PngReader::onError(png_structp png, png_const_charp message)
{
    PngReader* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    std::strncpy(reader->m_message, message, sizeof reader->m_message - 1);
    png_longjmp(png, 1);
}

void PngReader::fail() { throw engine::Exception(m_message); }

void PngReader::open(const std::string& path)
{
    close();
    m_path = path;
    m_file = host::openFile(path, "rb");
    if (!m_file)
        throw engine::Exception::withDetail("cannot open image " + path);
    png_byte signature[8];
    if (std::fread(signature, 1, 8, m_file) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        throw engine::Exception::withDetail("not a PNG file: " + path);
    // Mended: png read with its own version
    m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &PngReader::onError, &PngReader::onWarning);
    if (m_png) {
        m_info = png_create_info_struct(m_png);
        m_endInfo = png_create_info_struct(m_png);
    }
    if (!m_info || !m_endInfo)
        throw engine::Exception::withDetail("libpng could not start on " + path);
    if (!readHeader())
        fail();
    checkImageSize(m_width, m_height, path);
}

bool PngReader::readHeader()
{
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    png_init_io(m_png, m_file);
    png_set_sig_bytes(m_png, 8);
    png_read_info(m_png, m_info);
    m_width = static_cast<int>(png_get_image_width(m_png, m_info));
    m_height = static_cast<int>(png_get_image_height(m_png, m_info));
    m_colorType = png_get_color_type(m_png, m_info);
    m_bitDepth = png_get_bit_depth(m_png, m_info);
    m_interlaced = png_get_interlace_type(m_png, m_info) != PNG_INTERLACE_NONE;
    m_transparency = png_get_valid(m_png, m_info, PNG_INFO_tRNS) != 0;
    return true;
}

// Quirk: palette transparency drawn opaque
int PngReader::hasAlpha() const { return (m_colorType & PNG_COLOR_MASK_ALPHA) ? 2 : 0; }

bool PngReader::start(Transform transform)
{
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    const bool grey = m_colorType == PNG_COLOR_TYPE_GRAY || m_colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
    if (transform == Transform::alpha) {
        if (m_colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_expand(m_png);
            if (!m_transparency)
                png_set_rgb_to_gray_fixed(m_png, 1, -1, -1);
        } else if (m_colorType == PNG_COLOR_TYPE_RGB) {
            // Quirk: colour mask takes default grey
            png_set_rgb_to_gray_fixed(m_png, 1, -1, -1);
        } else if (grey && m_bitDepth < 8) {
            // Mended: low-bit grey masks expanded
            png_set_expand_gray_1_2_4_to_8(m_png);
        }
    } else {
        png_set_expand(m_png);
        if (grey)
            png_set_gray_to_rgb(m_png);
        if (transform == Transform::full)
            png_set_filler(m_png, 255, PNG_FILLER_AFTER);
        else if (m_colorType & PNG_COLOR_MASK_ALPHA)
            png_set_strip_alpha(m_png);
        png_set_bgr(m_png);
    }
    if (m_bitDepth == 16)
        png_set_strip_16(m_png);
    m_passes = png_set_interlace_handling(m_png);
    png_read_update_info(m_png, m_info);
    m_channels = png_get_channels(m_png, m_info);
    m_rowBytes = png_get_rowbytes(m_png, m_info);
    return true;
}

bool PngReader::readRows(unsigned char* first, std::size_t stride, int count, int passes)
{
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < count; ++y)
            png_read_row(m_png, first + stride * y, nullptr);
    }
    return true;
}

bool PngReader::finish()
{
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    png_read_end(m_png, m_endInfo);
    return true;
}

void PngReader::read(const LockedPixels& pixels)
{
    if (!start(Transform::full))
        fail();
    if (!readRows(pixels.rowBytes(0), static_cast<std::size_t>(pixels.pitch) * 4, m_height, m_passes)
        || !finish())
        fail();
}

void PngReader::readColor(const LockedPixels& pixels)
{
    // Mended: keyed images read as four bytes
    // Passes of an interlaced image build each row up in place, and a tRNS
    // chunk adds an alpha channel: both are read whole, all four bytes
    // straight into the rows, and the mask overwrites the alpha afterwards.
    if (m_interlaced || m_transparency) {
        read(pixels);
        return;
    }
    if (!start(Transform::color))
        fail();
    std::vector<unsigned char> row(m_rowBytes);
    for (int y = 0; y < m_height; ++y) {
        if (!readRows(row.data(), 0, 1, 1))
            fail();
        pixels.setRowRgb(y, row.data());
    }
    if (!finish())
        fail();
}

void PngReader::readAlpha(const LockedPixels& pixels)
{
    // Mended: small mask refused
    if (m_width < pixels.width || m_height < pixels.height)
        throw engine::Exception("mask smaller than image: " + m_path);
    if (!start(Transform::alpha))
        fail();
    // Mended: interlaced masks read whole
    // The passes of an interlaced mask touch every row, so it is read whole
    // before its first rows are taken.
    const int rows = m_passes > 1 ? m_height : 1;
    std::vector<unsigned char> mask(m_rowBytes * rows);
    if (m_passes > 1 && !readRows(mask.data(), m_rowBytes, m_height, m_passes))
        fail();
    for (int y = 0; y < pixels.height; ++y) {
        unsigned char* row = mask.data();
        if (m_passes > 1)
            row += m_rowBytes * y;
        else if (!readRows(row, 0, 1, 1))
            fail();
        pixels.setRowAlpha(y, row, m_channels);
    }
}

void PngReader::close()
{
    if (m_png)
        png_destroy_read_struct(&m_png, &m_info, &m_endInfo);
    m_png = nullptr;
    m_info = nullptr;
    m_endInfo = nullptr;
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}
