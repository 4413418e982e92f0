/*
 * Turns JPEG bytes in memory into RGBA rows and back through libjpeg. The two public functions
 * check their arguments, keep the error record and a plain job struct in their own frame, and pass
 * both to readJpeg or writeJpeg, which make the libjpeg calls. A fatal libjpeg error jumps back
 * into that inner function, which destroys the codec object and returns false with the reason
 * copied into the job. Warnings are only counted, and the reader alone turns them into a failure.
 */
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "platform/render/detail/ImageCodecs.h"

namespace platform {
namespace detail {

namespace {

struct JpegErrors {
    // Must stay the first member: libjpeg hands back a pointer to this part, and the handlers cast
    // it to the whole struct.
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int warnings;
};

// libjpeg does not expect this handler to return, and its stock version ends the process. The text
// is formatted before the jump, while cinfo still holds the message's parameters.
void jpegErrorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings (level -1) mean corrupt or truncated data; the decoder would fill the
// rest with grey, so we keep the first one and refuse the picture afterwards.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    if (errors->warnings++ == 0) (*cinfo->err->format_message)(cinfo, errors->message);
}

void installErrors(JpegErrors* errors) {
    // Fills in every handler, so our two replacements have to come after it.
    jpeg_std_error(&errors->pub);
    errors->pub.error_exit = jpegErrorExit;
    errors->pub.emit_message = jpegEmitMessage;
    errors->message[0] = 0;
    errors->warnings = 0;
}

// Decoding into a caller-owned buffer. No C++ object with a destructor lives in
// this frame; the longjmp from jpegErrorExit lands on the setjmp below.
enum class ReadStage { Header, Pixels };
struct JpegRead {
    const uint8_t* data;
    size_t size;
    int maxSide;
    std::vector<uint8_t>* pixels;
    int width;
    int height;
    char reason[JMSG_LENGTH_MAX];
};

bool readJpeg(JpegRead* job, JpegErrors* errors) {
    jpeg_decompress_struct cinfo;
    cinfo.err = &errors->pub;
    installErrors(errors);
    // Set before the decompressor is created, because creation can already report an error and
    // would otherwise jump through an unset buffer.
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::snprintf(job->reason, sizeof job->reason, "%s", errors->message);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, job->data, static_cast<unsigned long>(job->size));
    jpeg_read_header(&cinfo, TRUE);
    // Checked on the header alone, before any pixel memory is allocated: with maxSide 4096, a
    // 5000x300 picture stops here.
    if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
        cinfo.image_width > static_cast<JDIMENSION>(job->maxSide) ||
        cinfo.image_height > static_cast<JDIMENSION>(job->maxSide)) {
        std::snprintf(job->reason, sizeof job->reason, "unsupported size %ux%u", cinfo.image_width,
                      cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        std::snprintf(job->reason, sizeof job->reason, "CMYK pictures are not supported");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Goes between reading the header, which picks a default output format, and starting
    // decompression, which fixes it. Grey pictures also come out as four bytes a pixel, with alpha
    // 255.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    const size_t stride = static_cast<size_t>(cinfo.output_width) * 4;
    job->width = static_cast<int>(cinfo.output_width);
    job->height = static_cast<int>(cinfo.output_height);
    job->pixels->assign(stride * cinfo.output_height, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        // The read call advances output_scanline. At 100 pixels wide the stride is 400, so
        // scanline 10 lands at byte 4000.
        JSAMPROW row = job->pixels->data() + stride * cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
        if (errors->warnings) break;
    }
    // Finishing before all rows are read is itself a fatal error, so it is skipped after a
    // warning. It can also raise warnings of its own, hence the check that follows.
    if (!errors->warnings) jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (errors->warnings) {
        std::snprintf(job->reason, sizeof job->reason, "%s", errors->message);
        return false;
    }
    return true;
}

struct JpegWrite {
    const uint8_t* rgba;
    int width;
    int height;
    int quality;
    unsigned char* buffer;  // malloc'd by libjpeg
    unsigned long size;
    char reason[JMSG_LENGTH_MAX];
};

bool writeJpeg(JpegWrite* job, JpegErrors* errors) {
    jpeg_compress_struct cinfo;
    cinfo.err = &errors->pub;
    installErrors(errors);
    if (setjmp(errors->jump)) {
        jpeg_destroy_compress(&cinfo);
        std::snprintf(job->reason, sizeof job->reason, "%s", errors->message);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // A null buffer and zero size make libjpeg allocate the output itself and grow it as needed.
    jpeg_mem_dest(&cinfo, &job->buffer, &job->size);
    cinfo.image_width = static_cast<JDIMENSION>(job->width);
    cinfo.image_height = static_cast<JDIMENSION>(job->height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_RGBA;  // the alpha byte is skipped
    // Needs in_color_space set already, and resets the quality tables, so the quality call must
    // follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, job->quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = static_cast<size_t>(job->width) * 4;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(job->rgba + stride * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Flushes the last bytes and stores the final buffer and size in the job.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

bool decodeJPEG(const uint8_t* data, size_t size, int maxSide, DecodedImage& out, std::string& error) {
    if (!data || size < 3 || data[0] != 0xFF || data[1] != 0xD8) {
        error = "not a JPEG stream";
        return false;
    }
    JpegErrors errors;
    JpegRead job{data, size, maxSide, &out.rgba, 0, 0, {0}};
    if (!readJpeg(&job, &errors)) {
        error = job.reason[0] ? job.reason : "libjpeg error";
        // Drops rows decoded before the failure.
        out.rgba.clear();
        return false;
    }
    out.width = job.width;
    out.height = job.height;
    out.hasAlpha = false;
    return true;
}

bool encodeJPEG(const uint8_t* rgba, int width, int height, int quality, std::vector<uint8_t>& out,
                std::string& error) {
    if (!rgba || width <= 0 || height <= 0) {
        error = "empty image";
        return false;
    }
    // Out-of-range qualities are clamped, so 0 becomes 1 and 150 becomes 100.
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    JpegErrors errors;
    JpegWrite job{rgba, width, height, quality, nullptr, 0, {0}};
    bool ok = writeJpeg(&job, &errors);
    if (ok)
        out.assign(job.buffer, job.buffer + job.size);
    else
        error = job.reason[0] ? job.reason : "libjpeg error";
    std::free(job.buffer);
    return ok;
}

}  // namespace detail
}  // namespace platform
