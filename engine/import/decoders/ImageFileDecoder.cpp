#include "engine/import/decoders/ImageFileDecoder.h"

#include "engine/base/PlainFile.h"

// Both libraries report a fault by jumping out of themselves to a point that the caller marked with setjmp. The
// functions below that mark such a point (ReadPngHeader, ReadPngPixels, ReadJpegHeader, ReadJpegPixels) and the
// functions they call own nothing with a destructor: whatever the reading needs lives in a state record of the caller,
// one frame above the jump, and is released there.

#include <png.h>
// jpeglib.h needs the standard definitions before it; jerror.h needs jpeglib.h.
#include <cstdio>
#include <jpeglib.h>

#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

/// Working memory that the JPEG library may take beside the pixels. A progressive image keeps all its coefficients, two
/// bytes a sample: a photograph of the largest side (colour at half resolution, 1.5 samples a pixel) fits.
constexpr long maxJpegWorkingBytes = 1L << 30;
/// A progressive JPEG passes over the whole image once a scan, and a file may hold any number of tiny scans. Encoders
/// write about ten; far more only makes a small file take minutes.
constexpr int maxJpegScans = 500;

// ---- PNG

struct PngSource {
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
};

struct PngState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngSource source;
    char message[256] = {};
    png_uint_32 width = 0, height = 0;
    int channels = 0;
    std::vector<unsigned char> decoded; ///< Rows as the library gives them: three or four bytes a pixel.
    std::vector<png_bytep> rows;        ///< For interlaced images, which are read whole.

    ~PngState() { png_destroy_read_struct(&png, &info, nullptr); }
};

void PngFail(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

/// Chunks the library passes over with a warning (a damaged text or colour profile) do not touch the pixels.
void PngWarn(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, std::size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->at)
        png_error(png, "the file ends before its image data does");
    std::memcpy(out, source->bytes + source->at, count);
    source->at += count;
}

void PngHeader(PngState& state) {
    png_set_read_fn(state.png, &state.source, PngRead);
    // Only the header, the palette, its transparency and the image data make the pixels; every other chunk is passed
    // over unread. Read, a text chunk is first made room for at the length it claims, which may be gigabytes in a file
    // of a few bytes.
    png_set_keep_unknown_chunks(state.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(state.png, state.info);
    // Every layout becomes 8-bit RGB, with alpha where the file has any (its own or a palette's transparency).
    png_set_expand(state.png);
    png_set_scale_16(state.png);
    png_set_gray_to_rgb(state.png);
}

/// The size is checked against the caller's limit before any row is made.
bool ReadPngHeader(PngState& state) {
    if (setjmp(png_jmpbuf(state.png)))
        return false;
    PngHeader(state);
    state.width = png_get_image_width(state.png, state.info);
    state.height = png_get_image_height(state.png, state.info);
    return true;
}

void PngPixels(PngState& state) {
    const int passes = png_set_interlace_handling(state.png);
    png_read_update_info(state.png, state.info);
    state.channels = png_get_channels(state.png, state.info);
    if (state.channels != 3 && state.channels != 4)
        png_error(state.png, "a pixel layout that does not become RGB");
    const std::size_t rowBytes = std::size_t(state.width) * std::size_t(state.channels);
    // The library writes whole rows of its own length into the buffers made here.
    if (png_get_rowbytes(state.png, state.info) != rowBytes)
        png_error(state.png, "rows of an unexpected length");
    if (passes == 1) {
        // Row by row, so that a file that claims a large image and ends early costs only what it held.
        state.decoded.reserve(rowBytes * state.height);
        for (png_uint_32 row = 0; row < state.height; ++row) {
            state.decoded.resize(state.decoded.size() + rowBytes);
            png_read_row(state.png, state.decoded.data() + std::size_t(row) * rowBytes, nullptr);
        }
        return;
    }
    state.decoded.resize(rowBytes * state.height);
    state.rows.resize(state.height);
    for (png_uint_32 row = 0; row < state.height; ++row)
        state.rows[row] = state.decoded.data() + std::size_t(row) * rowBytes;
    png_read_image(state.png, state.rows.data());
}

bool ReadPngPixels(PngState& state) {
    if (setjmp(png_jmpbuf(state.png)))
        return false;
    PngPixels(state);
    return true;
}

// ---- JPEG

struct JpegErrors {
    jpeg_error_mgr manager; ///< First, so that the library's pointer to it is a pointer to the whole.
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct JpegState {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    jpeg_progress_mgr progress{};

    ~JpegState() { jpeg_destroy_decompress(&info); }
};

[[noreturn]] void JpegFail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

/// The library fills data that is missing with grey and carries on; on a plan that grey would be read as ink, so a
/// file whose image data ends early is refused. Other warnings (stray bytes between markers, say) leave the image
/// whole.
void JpegWarn(j_common_ptr info, int level) {
    if (level >= 0)
        return;
    if (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER)
        JpegFail(info);
    ++info->err->num_warnings;
}

void JpegQuiet(j_common_ptr) {}

void JpegProgress(j_common_ptr info) {
    auto* decompressor = reinterpret_cast<j_decompress_ptr>(info);
    if (decompressor->input_scan_number <= maxJpegScans)
        return;
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::snprintf(errors->message, sizeof errors->message, "more than %d scans", maxJpegScans);
    std::longjmp(errors->jump, 1);
}

void JpegHeader(JpegState& state, const unsigned char* bytes, std::size_t size) {
    jpeg_create_decompress(&state.info);
    state.info.mem->max_memory_to_use = maxJpegWorkingBytes;
    state.progress.progress_monitor = JpegProgress;
    state.info.progress = &state.progress;
    jpeg_mem_src(&state.info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&state.info, TRUE);
    state.info.out_color_space = JCS_RGB;
}

bool ReadJpegHeader(JpegState& state, const unsigned char* bytes, std::size_t size) {
    if (setjmp(state.errors.jump))
        return false;
    JpegHeader(state, bytes, size);
    return true;
}

void JpegPixels(JpegState& state, std::vector<unsigned char>& rgb) {
    jpeg_start_decompress(&state.info);
    if (state.info.output_components != 3)
        ERREXIT(&state.info, JERR_CONVERSION_NOTIMPL);
    const std::size_t rowBytes = std::size_t(state.info.output_width) * 3;
    rgb.reserve(rowBytes * state.info.output_height);
    while (state.info.output_scanline < state.info.output_height) {
        rgb.resize(rgb.size() + rowBytes);
        JSAMPROW row = rgb.data() + rgb.size() - rowBytes;
        if (jpeg_read_scanlines(&state.info, &row, 1) != 1)
            ERREXIT(&state.info, JERR_INPUT_EMPTY);
    }
    // The rest of the file (markers after the image) is not read: it cannot change the pixels.
}

bool ReadJpegPixels(JpegState& state, std::vector<unsigned char>& rgb) {
    if (setjmp(state.errors.jump))
        return false;
    JpegPixels(state, rgb);
    return true;
}

// ---- Both

std::string SizeProblem(std::uint32_t width, std::uint32_t height, int maxSidePixels) {
    return "its " + std::to_string(width) + " x " + std::to_string(height) + " pixels are more than the " +
           std::to_string(maxSidePixels) + " a side that the importer reads";
}

bool TooLarge(std::uint32_t width, std::uint32_t height, int maxSidePixels) {
    return width == 0 || height == 0 || width > std::uint32_t(maxSidePixels) || height > std::uint32_t(maxSidePixels);
}

bool DecodePng(const unsigned char* bytes, std::size_t size, DecodedImage& image, std::string& problem,
               int maxSidePixels) {
    PngState state;
    state.source = {bytes, size, 0};
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, PngFail, PngWarn);
    if (state.png)
        state.info = png_create_info_struct(state.png);
    if (!state.png || !state.info) {
        problem = "PNG: out of memory";
        return false;
    }
    if (!ReadPngHeader(state)) {
        problem = std::string("PNG: ") + state.message;
        return false;
    }
    if (TooLarge(state.width, state.height, maxSidePixels)) {
        problem = SizeProblem(state.width, state.height, maxSidePixels);
        return false;
    }
    if (!ReadPngPixels(state)) {
        problem = std::string("PNG: ") + state.message;
        return false;
    }
    image.width = int(state.width);
    image.height = int(state.height);
    if (state.channels == 3) {
        image.rgb = std::move(state.decoded);
        return true;
    }
    // Laid onto white paper, as a viewer shows a transparent drawing: a transparent pixel is no ink.
    const std::size_t pixels = std::size_t(state.width) * std::size_t(state.height);
    image.rgb.resize(pixels * 3);
    for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
        const unsigned char* from = &state.decoded[pixel * 4];
        const unsigned alpha = from[3];
        for (std::size_t channel = 0; channel < 3; ++channel)
            image.rgb[pixel * 3 + channel] =
                static_cast<unsigned char>((from[channel] * alpha + 255U * (255U - alpha) + 127U) / 255U);
    }
    return true;
}

bool DecodeJpeg(const unsigned char* bytes, std::size_t size, DecodedImage& image, std::string& problem,
                int maxSidePixels) {
    JpegState state;
    state.info.err = jpeg_std_error(&state.errors.manager);
    state.errors.manager.error_exit = JpegFail;
    state.errors.manager.emit_message = JpegWarn;
    state.errors.manager.output_message = JpegQuiet;
    if (!ReadJpegHeader(state, bytes, size)) {
        problem = std::string("JPEG: ") + state.errors.message;
        return false;
    }
    if (TooLarge(state.info.image_width, state.info.image_height, maxSidePixels)) {
        problem = SizeProblem(state.info.image_width, state.info.image_height, maxSidePixels);
        return false;
    }
    std::vector<unsigned char> rgb;
    if (!ReadJpegPixels(state, rgb)) {
        // The library would spill what does not fit in its memory to a file, which this build of it cannot do.
        problem = state.errors.manager.msg_code == JERR_NO_BACKING_STORE
                      ? "JPEG: a progressive image too large for the memory the importer gives it"
                      : std::string("JPEG: ") + state.errors.message;
        return false;
    }
    image.width = int(state.info.output_width);
    image.height = int(state.info.output_height);
    image.rgb = std::move(rgb);
    return true;
}

} // namespace

bool DecodeImageBytes(const unsigned char* bytes, std::size_t size, DecodedImage& image, std::string& problem,
                      int maxSidePixels) {
    image = {};
    problem.clear();
    maxSidePixels = std::min(maxSidePixels, maxImageSidePixels);
    static constexpr unsigned char pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bool decoded = false;
    if (size >= sizeof pngSignature && std::memcmp(bytes, pngSignature, sizeof pngSignature) == 0) {
        decoded = DecodePng(bytes, size, image, problem, maxSidePixels);
    } else if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        decoded = DecodeJpeg(bytes, size, image, problem, maxSidePixels);
    } else {
        problem = "it is neither a PNG nor a JPEG file";
    }
    if (!decoded)
        image = {};
    return decoded;
}

bool DecodeImageFile(const std::string& fileName, DecodedImage& image, std::string& problem) {
    image = {};
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"), std::fclose);
    if (!file) {
        problem = "the file cannot be opened";
        return false;
    }
    long length = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0)
        length = std::ftell(file.get());
    if (length < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        problem = "the file cannot be read";
        return false;
    }
    if (static_cast<std::size_t>(length) > maxReadFileBytes) {
        problem = "the file is larger than " + std::to_string(maxReadFileBytes >> 20) + " MiB";
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        problem = "the file cannot be read";
        return false;
    }
    return DecodeImageBytes(bytes.data(), bytes.size(), image, problem);
}
