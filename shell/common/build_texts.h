#ifndef SIRVELA_SHELL_COMMON_BUILD_TEXTS_H_
#define SIRVELA_SHELL_COMMON_BUILD_TEXTS_H_

// Texts and installed files shared by the shell programs. The credit texts and
// the support contact are this build's own wording.

namespace sirvela::shell {

inline constexpr char kInstallFolder[] = "c:\\vnd\\sirv24\\";

// Who to ask for help (dailytip's error line and caption, setupwiz's window).
inline constexpr char kSupportContact[] = "soporte del proyecto Sirvela";
// One line of credit (openscreen, dailytip, setupwiz's log).
inline constexpr char kCreditLine[] =
    "Sirvela: desarrollado por el equipo del proyecto Sirvela";
// What setupwiz's title starts with, before the program label.
inline constexpr char kCreditText[] = "Sirvela - ";

// The product picture that comes with the installation: a JPEG shown by
// openscreen and holdwin. A missing or damaged file leaves the picture empty.
inline constexpr char kProductPicture[] = "c:\\vnd\\sirv24\\portada.jpg";

}  // namespace sirvela::shell

#endif  // SIRVELA_SHELL_COMMON_BUILD_TEXTS_H_
