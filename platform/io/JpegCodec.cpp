#include "platform/io/JpegCodec.h"

#include "platform/io/DecodeStep.h"

// clang-format off
// jpeglib.h needs size_t and FILE declared before it, and jerror.h extends jpeglib.h.
#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace engine::io {

namespace {

// Shared with libjpeg's callbacks. Plain data only: the handlers leave libjpeg by longjmp,
// which must not skip any destructor.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool cutShort;
};

[[noreturn]] void Fail(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void OnErrorExit(j_common_ptr info) { Fail(info); }

// Level -1 is a warning: the data is damaged or ends early and libjpeg would carry on with
// made-up pixels. We refuse the picture instead. Other levels are trace output.
void OnMessage(j_common_ptr info, int level) {
    if (level < 0) {
        auto* manager = reinterpret_cast<ErrorManager*>(info->err);
        manager->cutShort = info->err->msg_code == JWRN_JPEG_EOF;
        Fail(info);
    }
}

using detail::DecodeStep;
using detail::SetError;

// A progressive file may hold any number of scans, and libjpeg decodes each over the whole
// picture: thousands of tiny scans keep it busy for minutes. Real encoders write about ten.
constexpr int kMaxScans = 100;

// libjpeg's progress hook, called as it consumes each scan's rows.
void OnProgress(j_common_ptr common) {
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->is_decompressor && info->input_scan_number > kMaxScans) {
        auto* manager = reinterpret_cast<ErrorManager*>(info->err);
        std::snprintf(manager->message, sizeof manager->message,
                      "more than %d scans in one picture", kMaxScans);
        std::longjmp(manager->jump, 1);
    }
}

void InstallErrorManager(ErrorManager& manager) {
    std::memset(&manager, 0, sizeof manager);
    jpeg_std_error(&manager.base);
    manager.base.error_exit = OnErrorExit;
    manager.base.emit_message = OnMessage;
}

// Adobe writes CMYK inverted (255 is no ink), which is what nearly every CMYK file holds.
void CmykToRgba(std::uint8_t* row, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x) {
        std::uint8_t* pixel = row + 4 * x;
        unsigned k = pixel[3];
        pixel[0] = static_cast<std::uint8_t>(pixel[0] * k / 255);
        pixel[1] = static_cast<std::uint8_t>(pixel[1] * k / 255);
        pixel[2] = static_cast<std::uint8_t>(pixel[2] * k / 255);
        pixel[3] = 255;
    }
}

// Runs libjpeg under its error handler. The pixel buffer belongs to the caller, so a
// longjmp out of the middle of a scanline leaks nothing.
DecodeStep RunDecode(jpeg_decompress_struct& info, ErrorManager& manager,
                     std::span<const std::uint8_t> bytes, int maxSide, std::uint64_t maxPixels,
                     jpeg_progress_mgr& progress, std::vector<std::uint8_t>& pixels, int& width,
                     int& height) {
    if (setjmp(manager.jump)) {
        return DecodeStep::Failed;
    }
    jpeg_create_decompress(&info);
    progress.progress_monitor = OnProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // Reading the header allocates only small tables; the size is checked before
    // jpeg_start_decompress allocates anything that grows with the picture. Markers the app
    // does not use (comments, EXIF and the like) are skipped unread, as libjpeg does unless asked.
    jpeg_read_header(&info, TRUE);

    width = static_cast<int>(info.image_width);
    height = static_cast<int>(info.image_height);
    if (detail::IsTooLarge(info.image_width, info.image_height, maxSide, maxPixels)) {
        return DecodeStep::TooLarge;
    }
    // Whole-picture buffers (progressive and multi-scan files keep every coefficient) stay
    // within a few times the pixels accepted; past that libjpeg stops with an error.
    info.mem->max_memory_to_use =
        static_cast<long>(std::min<std::uint64_t>(maxPixels * 16 + (8u << 20), 0x7FFFFFFF));
    // A Huffman-coded scan spends at least one bit on every 8x8 block (its first DC code),
    // so a file too small for that is cut short; known before anything big is allocated.
    // Arithmetic coding has no such floor.
    if (!info.arith_code) {
        std::uint64_t blocks = 0;
        for (int i = 0; i < info.num_components; ++i) {
            blocks += static_cast<std::uint64_t>(info.comp_info[i].width_in_blocks) *
                      info.comp_info[i].height_in_blocks;
        }
        if (static_cast<std::uint64_t>(info.src->bytes_in_buffer) * 8 < blocks) {
            return DecodeStep::CutShort;
        }
    }

    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_components != 4 || info.output_width != info.image_width ||
        info.output_height != info.image_height) {
        ERREXIT(&info, JERR_CONVERSION_NOTIMPL);
    }

    std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
    pixels.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            ERREXIT(&info, JERR_INPUT_EMPTY);
        }
        if (cmyk) {
            CmykToRgba(row, info.output_width);
        }
    }
    // Reading up to the end marker reports a file that stops right after its last scan.
    jpeg_finish_decompress(&info);
    return DecodeStep::Done;
}

struct EncodeOutput {
    unsigned char* buffer;
    unsigned long size;
};

bool RunEncode(jpeg_compress_struct& info, ErrorManager& manager, const Image& image, int quality,
               EncodeOutput& output) {
    if (setjmp(manager.jump)) {
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &output.buffer, &output.size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    while (info.next_scanline < info.image_height) {
        // libjpeg only reads the rows, whatever its prototype says.
        JSAMPROW row = const_cast<JSAMPROW>(image.rgba.data() + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

bool JpegCodec::HasSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<Image> JpegCodec::Decode(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels,
                                       std::string* error) {
    return Decode(bytes, kMaxImageSide, maxPixels, error);
}

std::optional<Image> JpegCodec::Decode(std::span<const std::uint8_t> bytes, int maxSide,
                                       std::string* error) {
    maxSide = std::clamp(maxSide, 1, kMaxImageSide);
    return Decode(bytes, maxSide, PixelCount(maxSide, maxSide), error);
}

std::optional<Image> JpegCodec::Decode(std::span<const std::uint8_t> bytes, int maxSide,
                                       std::uint64_t maxPixels, std::string* error) {
    maxSide = std::clamp(maxSide, 1, kMaxImageSide);
    if (!HasSignature(bytes)) {
        SetError(error,
                 bytes.size() < 3 ? "JPEG data is cut short" : "not JPEG data (bad signature)");
        return std::nullopt;
    }
    ErrorManager manager;
    InstallErrorManager(manager);
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof info);
    info.err = &manager.base;

    jpeg_progress_mgr progress;
    std::memset(&progress, 0, sizeof progress);

    Image image;
    int width = 0;
    int height = 0;
    DecodeStep step =
        RunDecode(info, manager, bytes, maxSide, maxPixels, progress, image.rgba, width, height);
    jpeg_destroy_decompress(&info);

    return detail::FinishDecode("JPEG", step, std::move(image), width, height, maxSide, maxPixels,
                                bytes.size(), manager.cutShort, manager.message, error);
}

std::optional<std::vector<std::uint8_t>> JpegCodec::Encode(const Image& image, int quality,
                                                           std::string* error) {
    if (!image.IsValid()) {
        SetError(error, "cannot encode JPEG: the image has no pixels or a wrong buffer size");
        return std::nullopt;
    }
    if (image.width > kMaxImageSide || image.height > kMaxImageSide) {
        SetError(error,
                 "cannot encode JPEG: larger than " + std::to_string(kMaxImageSide) + " on a side");
        return std::nullopt;
    }
    quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);

    ErrorManager manager;
    InstallErrorManager(manager);
    jpeg_compress_struct info;
    std::memset(&info, 0, sizeof info);
    info.err = &manager.base;
    EncodeOutput output{nullptr, 0};
    bool ok = RunEncode(info, manager, image, quality, output);
    jpeg_destroy_compress(&info);

    std::optional<std::vector<std::uint8_t>> result;
    if (ok) {
        result.emplace(output.buffer, output.buffer + output.size);
    } else {
        SetError(error, std::string("cannot encode JPEG: ") + manager.message);
    }
    // The memory destination allocates with malloc and leaves the buffer to us, on the
    // error path as well.
    std::free(output.buffer);
    return result;
}

}  // namespace engine::io
