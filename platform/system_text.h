#ifndef SIRVELA_PLATFORM_SYSTEM_TEXT_H_
#define SIRVELA_PLATFORM_SYSTEM_TEXT_H_

// The suite's text is single bytes: Latin-1 letters mixed with the DOS
// code-page letters of its own literals ("Estaci\xA2n"). The system's text
// (arguments, environment, file names) and the toolkit's are UTF-8. Every
// conversion between the two lives here: text from the system is converted
// once where it enters, and back where it goes to the system or the screen.

#include <string>
#include <string_view>

namespace sirvela::platform {

// Whether every byte of `text` is plain ASCII: such text is the same as suite
// text and as system text, and needs no conversion either way.
bool IsPlainAscii(std::string_view text);

// System text to suite text: characters U+0000..U+00FF become that byte; a
// character above U+00FF keeps its UTF-8 bytes (so a file name of any
// language still names its file); bytes that are not UTF-8 are kept as they
// are.
std::string FromSystemText(std::string_view utf8);

// Suite text to system text: each byte becomes its Latin-1 character in
// UTF-8, except that the UTF-8 bytes of a character above U+00FF (as
// FromSystemText keeps them) pass unchanged. FromSystemText(ToSystemText(s))
// is s for any s.
std::string ToSystemText(std::string_view bytes);

// Suite text as the screen shows it (UTF-8): as ToSystemText, except that the
// DOS code-page letters that the suite's texts carry show as the letters they
// stand for: 0xA2 as "ó" and 0xA5 as "Ñ".
std::string ToScreenText(std::string_view bytes);

// The suite text of a field after the user edited it on screen: `old_bytes`
// is what the field held, `new_utf8` what the screen holds now. The characters
// before and after the edit keep their bytes (a 0xA2 shown as "ó" stays
// 0xA2); typed characters are taken as Latin-1, and one above U+00FF becomes
// '?'.
std::string FromScreenEdit(std::string_view old_bytes,
                           std::string_view new_utf8);

}  // namespace sirvela::platform

#endif  // SIRVELA_PLATFORM_SYSTEM_TEXT_H_
