/*
 * Converts strings between Latin-1 and UTF-8, going through the input byte by byte and building a
 * new string.
 */
#include "platform/ui/latin1.h"

namespace sirvela::platform::ui {

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 8);
  for (char c : bytes) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      // Two bytes suffice up to 0xFF: 0xF1 gives 0xC3 (top two bits), then 0xB1 (low six).
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    int len = (b & 0xE0) == 0xC0   ? 2
              : (b & 0xF0) == 0xE0 ? 3
              : (b & 0xF8) == 0xF0 ? 4
                                   : 0;
    // The length check comes first, so the loop below can't read past the end of a cut-off
    // sequence.
    bool ok = len > 0 && i + static_cast<size_t>(len) <= utf8.size();
    unsigned cp = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; ok && k < len; ++k) {
      unsigned char cb =
          static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      ok = (cb & 0xC0) == 0x80;
      cp = (cp << 6) | (cb & 0x3F);
    }
    if (!ok) {
      out += static_cast<char>(b);
      // Only the lead byte is consumed; the next one is examined afresh.
      ++i;
      continue;
    }
    out += cp <= 0xFF ? static_cast<char>(cp) : '?';
    i += static_cast<size_t>(len);
  }
  return out;
}

}  // namespace sirvela::platform::ui
