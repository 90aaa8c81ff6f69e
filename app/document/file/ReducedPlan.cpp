#include "app/document/file/ReducedPlan.h"

#include <QObject>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// The decoders report errors by a long jump, so the functions that set the jump hold nothing that needs destroying;
// the C++ side of the work happens in a RowReducer, between calls of the decoder.
#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

namespace {

/// A row wider than this belongs to no plan that could be reduced to something useful.
constexpr std::size_t kWidestRowBytes = 64 << 20;
/// What the JPEG decoder may hold besides the rows: a progressive plan of tens of thousands of pixels square needs
/// its coefficients whole, and is refused rather than let grow.
constexpr long kMostJpegMemoryBytes = 256L << 20;

/// Takes the rows of the source from top to bottom and averages each block of them into a pixel of the result.
class RowReducer {
public:
    RowReducer(int fromWidth, int fromHeight, QSize to, int channels)
        : m_fromHeight(fromHeight), m_channels(channels), m_image(to, FormatOf(channels)),
          m_column(std::size_t(fromWidth)), m_columnCount(std::size_t(to.width())),
          m_sums(std::size_t(to.width()) * std::size_t(channels)) {
        m_image.fill(0);
        for (int x = 0; x < fromWidth; ++x) {
            m_column[std::size_t(x)] = int(qint64(x) * to.width() / fromWidth);
            ++m_columnCount[std::size_t(m_column[std::size_t(x)])];
        }
    }

    bool IsValid() const { return !m_image.isNull(); }

    void Add(const unsigned char* row) {
        const int target = int(qint64(m_rowsSeen++) * m_image.height() / m_fromHeight);
        if (target != m_targetRow) {
            Flush();
            m_targetRow = target;
        }
        for (std::size_t x = 0; x < m_column.size(); ++x) {
            quint32* sum = &m_sums[std::size_t(m_column[x]) * std::size_t(m_channels)];
            for (int c = 0; c < m_channels; ++c)
                sum[c] += row[x * std::size_t(m_channels) + std::size_t(c)];
        }
        ++m_rowsInTarget;
    }

    QImage Finish() {
        Flush();
        return m_image;
    }

private:
    static QImage::Format FormatOf(int channels) {
        return channels == 1 ? QImage::Format_Grayscale8
                             : (channels == 3 ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
    }

    void Flush() {
        if (m_rowsInTarget == 0 || m_targetRow >= m_image.height())
            return;
        unsigned char* out = m_image.scanLine(m_targetRow);
        for (std::size_t x = 0; x < m_columnCount.size(); ++x) {
            const quint32 count = m_columnCount[x] * quint32(m_rowsInTarget);
            for (int c = 0; c < m_channels; ++c) {
                quint32& sum = m_sums[x * std::size_t(m_channels) + std::size_t(c)];
                out[x * std::size_t(m_channels) + std::size_t(c)] =
                    count ? static_cast<unsigned char>((sum + count / 2) / count) : 0;
                sum = 0;
            }
        }
        m_rowsInTarget = 0;
    }

    int m_fromHeight;
    int m_channels;
    QImage m_image;
    std::vector<int> m_column;
    std::vector<quint32> m_columnCount;
    std::vector<quint32> m_sums;
    int m_rowsSeen = 0;
    int m_targetRow = 0;
    int m_rowsInTarget = 0;
};

/// What either decoder works from and into. It lives in the frame that calls the function setting the jump, so a long
/// jump never passes over it.
struct RowsJob {
    RowsJob(const QByteArray& from, QSize to) : encoded(from), target(to) {}

    /// The reducer for the rows that the decoder will give, made between two calls of the decoder. Null, or why the
    /// rows cannot be taken.
    const char* StartRows(int width, int height, int channels, std::size_t rowBytes) {
        if (rowBytes > kWidestRowBytes || height < 1)
            return "its rows are too long";
        row.assign(rowBytes, 0);
        reducer = RowReducer(width, height, target, channels);
        return reducer.IsValid() ? nullptr : "there is not enough memory for the reduced plan";
    }

    const QByteArray& encoded;
    QSize target;
    RowReducer reducer{1, 1, QSize(1, 1), 1};
    std::vector<unsigned char> row;
};

// ---- PNG

struct PngJob : RowsJob {
    using RowsJob::RowsJob;
    std::size_t at = 0;
    char fault[200] = {};
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (count > std::size_t(job->encoded.size()) - job->at)
        png_error(png, "the image is cut short");
    std::memcpy(out, job->encoded.constData() + job->at, count);
    job->at += count;
}

[[noreturn]] void PngFailed(png_structp png, png_const_charp message) {
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    std::snprintf(job->fault, sizeof job->fault, "%s", message);
    png_longjmp(png, 1);
}

void PngWarned(png_structp, png_const_charp) {}

/// Reads the rows into the reducer. An interlaced image gives its last pass only, which holds every other row whole.
bool RunPng(png_structp png, png_infop info, PngJob& job) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    // Only the header, the palette, its transparency and the image data make pixels. Any other chunk would first be
    // made room for at the length that it claims, which may be gigabytes in a file of fifty bytes.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_packing(png);
    const int colourType = png_get_color_type(png, info);
    const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    if (alpha && !(colourType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    const int passes = interlaced ? png_set_interlace_handling(png) : 1;
    png_read_update_info(png, info);
    const int width = int(png_get_image_width(png, info));
    const int height = int(png_get_image_height(png, info));
    const int channels = png_get_channels(png, info);
    if (const char* problem =
            job.StartRows(width, interlaced ? height / 2 : height, channels, png_get_rowbytes(png, info))) {
        std::snprintf(job.fault, sizeof job.fault, "%s", problem);
        return false;
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            png_read_row(png, job.row.data(), nullptr);
            if (!interlaced || (pass == passes - 1 && y % 2 == 1 && y / 2 < height / 2))
                job.reducer.Add(job.row.data());
        }
    }
    png_read_end(png, nullptr);
    return true;
}

QImage DecodePng(const QByteArray& encoded, QSize size, QString& fault) {
    PngJob job(encoded, size);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, PngFailed, PngWarned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool decoded = false;
    if (info) {
        png_set_read_fn(png, &job, ReadPngBytes);
        decoded = RunPng(png, info, job);
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!decoded) {
        fault = job.fault[0] ? QString::fromUtf8(job.fault) : QObject::tr("it is no PNG image");
        return {};
    }
    return job.reducer.Finish();
}

// ---- JPEG

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char fault[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void JpegFailed(j_common_ptr jpeg) {
    auto* failure = reinterpret_cast<JpegFailure*>(jpeg->err);
    jpeg->err->format_message(jpeg, failure->fault);
    std::longjmp(failure->jump, 1);
}

/// The library makes up the rows that a file lacks, in grey, which on a plan would pass for ink: a file whose data ends
/// early is refused. Other warnings (stray bytes between markers, say) leave the image whole, and none is printed.
void JpegWarned(j_common_ptr jpeg, int level) {
    if (level < 0 && (jpeg->err->msg_code == JWRN_JPEG_EOF || jpeg->err->msg_code == JWRN_HIT_MARKER))
        JpegFailed(jpeg);
}

struct JpegJob : RowsJob {
    using RowsJob::RowsJob;
    bool unsupported = false;
};

bool RunJpeg(jpeg_decompress_struct& jpeg, JpegFailure& failure, JpegJob& job) {
    if (setjmp(failure.jump))
        return false;
    jpeg_create_decompress(&jpeg);
    jpeg.mem->max_memory_to_use = kMostJpegMemoryBytes;
    jpeg_mem_src(&jpeg, reinterpret_cast<const unsigned char*>(job.encoded.constData()),
                 static_cast<unsigned long>(job.encoded.size()));
    jpeg_read_header(&jpeg, TRUE);
    if (jpeg.jpeg_color_space == JCS_CMYK || jpeg.jpeg_color_space == JCS_YCCK) {
        job.unsupported = true;
        return false;
    }
    jpeg.out_color_space = jpeg.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The decoder scales by 1/2, 1/4 or 1/8 almost for free; the reducer does the rest.
    jpeg.scale_num = 1;
    jpeg.scale_denom = 1;
    for (unsigned denominator = 8; denominator > 1; denominator /= 2) {
        const auto fits = [&](JDIMENSION side, int target) {
            return int((side + denominator - 1) / denominator) >= target;
        };
        if (fits(jpeg.image_width, job.target.width()) && fits(jpeg.image_height, job.target.height())) {
            jpeg.scale_denom = denominator;
            break;
        }
    }
    jpeg_start_decompress(&jpeg);
    const int width = int(jpeg.output_width);
    const int channels = jpeg.output_components;
    if (const char* problem =
            job.StartRows(width, int(jpeg.output_height), channels, std::size_t(width) * std::size_t(channels))) {
        std::snprintf(failure.fault, sizeof failure.fault, "%s", problem);
        return false;
    }
    while (jpeg.output_scanline < jpeg.output_height) {
        JSAMPROW row = job.row.data();
        jpeg_read_scanlines(&jpeg, &row, 1);
        job.reducer.Add(job.row.data());
    }
    jpeg_finish_decompress(&jpeg);
    return true;
}

QImage DecodeJpeg(const QByteArray& encoded, QSize size, QString& fault) {
    JpegJob job(encoded, size);
    jpeg_decompress_struct jpeg{};
    JpegFailure failure;
    jpeg.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = JpegFailed;
    failure.manager.emit_message = JpegWarned;
    const bool decoded = RunJpeg(jpeg, failure, job);
    jpeg_destroy_decompress(&jpeg);
    if (!decoded) {
        fault = job.unsupported
                    ? QObject::tr("its colours are CMYK, which is not reduced")
                    : (failure.fault[0] ? QString::fromUtf8(failure.fault) : QObject::tr("it is cut short"));
        return {};
    }
    return job.reducer.Finish();
}

} // namespace

QImage DecodeReducedPlan(const QByteArray& encoded, QSize size, QString& fault) {
    if (size.isEmpty()) {
        fault = QObject::tr("it is empty");
        return {};
    }
    if (encoded.startsWith("\x89PNG\r\n\x1a\n"))
        return DecodePng(encoded, size, fault);
    if (encoded.startsWith("\xFF\xD8"))
        return DecodeJpeg(encoded, size, fault);
    fault = QObject::tr("only PNG and JPEG plans can be reduced");
    return {};
}
