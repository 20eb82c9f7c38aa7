/*
 * Converts between JPEG bytes in memory and rows of packed RGB, three bytes a pixel, through
 * libjpeg. While decoding, a fatal library error or too many scans jumps back into DecodeJpeg,
 * which frees the decoder and returns false. Loading a file only adds a size-limited read before
 * that same path.
 */
#include "platform/jpeg.h"

#include <jpeglib.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "platform/files.h"

namespace sirvela::platform {
namespace {

// `pub` must stay first: libjpeg holds a pointer to it, which OnJpegError casts back to the whole
// struct.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// libjpeg requires that error_exit never returns, hence the jump to DecodeJpeg's setjmp.
void OnJpegError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

void SilenceJpegWarnings(j_common_ptr, int) {}

// A crafted progressive file can repeat its scans by the thousand, each one a
// pass over the whole picture; real encoders write about ten.
void LimitScans(j_common_ptr cinfo) {
  // With the limit at 100, scan 101 is the first refused.
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxJpegScans) OnJpegError(cinfo);
}

}  // namespace

bool DecodeJpeg(const std::string& bytes, Picture* picture) {
  *picture = Picture{};
  if (bytes.empty()) return false;
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = LimitScans;
  cinfo.err = jpeg_std_error(&err.pub);
  // Set after jpeg_std_error, which fills in every handler and would overwrite these.
  err.pub.error_exit = OnJpegError;
  err.pub.emit_message = SilenceJpegWarnings;
  // Everything the jump can skip lives outside this frame's locals.
  static thread_local Picture decoded;
  decoded = Picture{};
  if (setjmp(err.jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    decoded = Picture{};
    return false;
  }
  // Clears the struct except for `err`, so the memory limit and progress monitor can only be set
  // afterwards.
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kMaxJpegMemory;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  // Refused from the header alone: a damaged or crafted header can claim a
  // picture of gigabytes, and decoding would start by reserving them.
  if (static_cast<unsigned long long>(cinfo.image_width) * cinfo.image_height >
      kMaxJpegPixels) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // Takes effect only between reading the header and starting; a picture libjpeg cannot convert to
  // RGB ends in the error jump.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  decoded.width = static_cast<int>(cinfo.output_width);
  decoded.height = static_cast<int>(cinfo.output_height);
  size_t stride = static_cast<size_t>(decoded.width) * 3;
  decoded.rgb.resize(stride * static_cast<size_t>(decoded.height));
  // jpeg_read_scanlines advances output_scanline itself. At width 100 the stride is 300, so row 2
  // starts at byte 600.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = decoded.rgb.data() + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  *picture = std::move(decoded);
  decoded = Picture{};
  return !picture->empty();
}

bool LoadJpeg(const std::string& path, Picture* picture) {
  *picture = Picture{};
  std::string bytes, error;
  if (!ReadWholeFile(path, &bytes, &error, kMaxJpegBytes)) return false;
  return DecodeJpeg(bytes, picture);
}

std::string EncodeJpeg(const Picture& picture, int quality, bool progressive) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates and grows its own; both variables are final only after
  // jpeg_finish_compress, and the caller frees the buffer.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(picture.width);
  cinfo.image_height = static_cast<JDIMENSION>(picture.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  // Must follow jpeg_set_defaults, which resets the scan script to baseline.
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  size_t stride = static_cast<size_t>(picture.width) * 3;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(picture.rgb.data()) +
                   stride * cinfo.next_scanline;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

}  // namespace sirvela::platform
