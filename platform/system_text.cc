#include "platform/system_text.h"

#include <vector>

namespace sirvela::platform {
namespace {

// How many bytes at the start of `text` are plain ASCII.
size_t AsciiPrefix(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}

// Length of the well-formed UTF-8 sequence at s[i] and its character; 0 when
// the bytes there are not one (overlong forms and surrogates included).
size_t Utf8Sequence(std::string_view s, size_t i, char32_t* cp) {
  auto b = static_cast<unsigned char>(s[i]);
  size_t len;
  char32_t c, least;
  if (b < 0x80) {
    *cp = b;
    return 1;
  } else if ((b & 0xE0) == 0xC0) {
    len = 2, c = b & 0x1F, least = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3, c = b & 0x0F, least = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4, c = b & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    auto cb = static_cast<unsigned char>(s[i + k]);
    if ((cb & 0xC0) != 0x80) return 0;
    c = (c << 6) | (cb & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  *cp = c;
  return len;
}

// A character of U+0000..U+00FF in UTF-8.
void AppendUtf8(std::string* out, char32_t c) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The character a single suite byte stands for on screen.
char32_t ScreenCharacter(unsigned char b) {
  switch (b) {
    case 0xA2:
      return 0xF3;  // DOS code page: "ó"
    case 0xA5:
      return 0xD1;  // DOS code page: "Ñ"
    default:
      return b;
  }
}

// One character of suite text: its bytes and their UTF-8 form.
struct Unit {
  size_t begin, length;
  std::string utf8;
};

// Appends the UTF-8 form of the suite character at bytes[i] and returns how
// many bytes it takes: a kept UTF-8 sequence of a character above U+00FF is
// one character, any other byte is one.
size_t AppendUnit(std::string* out, std::string_view bytes, size_t i,
                  bool screen) {
  auto b = static_cast<unsigned char>(bytes[i]);
  if (b < 0x80) {
    *out += static_cast<char>(b);
    return 1;
  }
  char32_t cp = 0;
  size_t n = Utf8Sequence(bytes, i, &cp);
  if (n >= 2 && cp > 0xFF) {
    out->append(bytes.substr(i, n));
    return n;
  }
  AppendUtf8(out, screen ? ScreenCharacter(b) : b);
  return 1;
}

// Splits suite text into characters.
std::vector<Unit> SuiteUnits(std::string_view bytes, bool screen) {
  std::vector<Unit> units;
  for (size_t i = 0; i < bytes.size();) {
    Unit u{i, 0, {}};
    u.length = AppendUnit(&u.utf8, bytes, i, screen);
    i += u.length;
    units.push_back(std::move(u));
  }
  return units;
}

std::string JoinUtf8(std::string_view bytes, bool screen) {
  // Paths and most texts are plain ASCII, which needs no conversion.
  size_t i = AsciiPrefix(bytes);
  std::string out(bytes.substr(0, i));
  if (i == bytes.size()) return out;
  out.reserve(bytes.size() + 8);
  while (i < bytes.size()) i += AppendUnit(&out, bytes, i, screen);
  return out;
}

}  // namespace

bool IsPlainAscii(std::string_view text) {
  return AsciiPrefix(text) == text.size();
}

std::string FromSystemText(std::string_view utf8) {
  // Plain ASCII, as most file names are, reads as it stands.
  const size_t ascii = AsciiPrefix(utf8);
  std::string out(utf8.substr(0, ascii));
  if (ascii == utf8.size()) return out;
  out.reserve(utf8.size());
  for (size_t i = ascii; i < utf8.size();) {
    char32_t cp = 0;
    size_t n = Utf8Sequence(utf8, i, &cp);
    if (n == 0) {
      out += utf8[i++];  // not UTF-8: the byte as it stands
    } else if (cp <= 0xFF) {
      out += static_cast<char>(cp);
      i += n;
    } else {
      out.append(utf8.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string ToSystemText(std::string_view bytes) {
  return JoinUtf8(bytes, false);
}

std::string ToScreenText(std::string_view bytes) {
  return JoinUtf8(bytes, true);
}

std::string FromScreenEdit(std::string_view old_bytes,
                           std::string_view new_utf8) {
  std::vector<Unit> old_units = SuiteUnits(old_bytes, true);
  std::vector<std::string_view> typed;
  for (size_t i = 0; i < new_utf8.size();) {
    char32_t cp = 0;
    size_t n = Utf8Sequence(new_utf8, i, &cp);
    if (n == 0) n = 1;
    typed.push_back(new_utf8.substr(i, n));
    i += n;
  }
  size_t same_front = 0;
  while (same_front < old_units.size() && same_front < typed.size() &&
         old_units[same_front].utf8 == typed[same_front])
    ++same_front;
  size_t same_back = 0;
  while (same_back < old_units.size() - same_front &&
         same_back < typed.size() - same_front &&
         old_units[old_units.size() - 1 - same_back].utf8 ==
             typed[typed.size() - 1 - same_back])
    ++same_back;

  size_t front_end = same_front < old_units.size() ? old_units[same_front].begin
                                                   : old_bytes.size();
  size_t back_begin = same_back > 0
                          ? old_units[old_units.size() - same_back].begin
                          : old_bytes.size();
  std::string out(old_bytes.substr(0, front_end));
  for (size_t k = same_front; k < typed.size() - same_back; ++k) {
    char32_t cp = 0;
    size_t n = Utf8Sequence(typed[k], 0, &cp);
    if (n == 0) {
      out += typed[k];
    } else {
      out += cp <= 0xFF ? static_cast<char>(cp) : '?';
    }
  }
  out.append(old_bytes.substr(back_begin));
  return out;
}

}  // namespace sirvela::platform
