#ifndef SIRVELA_PLATFORM_UI_LATIN1_H_
#define SIRVELA_PLATFORM_UI_LATIN1_H_

#include <string>
#include <string_view>

namespace sirvela::platform::ui {

// The model holds single bytes shown as Latin-1; the toolkit speaks UTF-8.
std::string Latin1ToUtf8(std::string_view bytes);
// Characters above U+00FF become '?'; malformed sequences are taken byte by
// byte.
std::string Utf8ToLatin1(std::string_view utf8);

}  // namespace sirvela::platform::ui

#endif  // SIRVELA_PLATFORM_UI_LATIN1_H_
