#include "platform/system_text.h"

#include <gtest/gtest.h>

namespace sirvela::platform {
namespace {

TEST(SystemText, ArgumentsAndFileNamesBecomeSingleBytes) {
  struct Case {
    const char* utf8;
    std::string bytes;
  } cases[] = {
      {"A\xC3\xB1o", "A\xF1o"},                  // "Año"
      {"Instalaci\xC3\xB3n", "Instalaci\xF3n"},  // "Instalación"
      {"plain", "plain"},
      {"x\xE2\x82\xAC", "x\xE2\x82\xAC"},  // "€" keeps its bytes
      {"\xF1o", "\xF1o"},                  // not UTF-8: kept
      {"\xC3", "\xC3"},                    // cut sequence: kept
      {"\xC0\xAF", "\xC0\xAF"},            // overlong: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(FromSystemText(c.utf8), c.bytes);
  }
}

TEST(SystemText, SuiteTextGoesBackAsUtf8) {
  EXPECT_EQ(ToSystemText("A\xF1o"), "A\xC3\xB1o");
  EXPECT_EQ(ToSystemText("x\xE2\x82\xAC"), "x\xE2\x82\xAC");
  // The DOS letters are Latin-1 bytes to the system: paths round-trip.
  EXPECT_EQ(ToSystemText("CA\xA5"
                         "ADA"),
            "CA\xC2\xA5"
            "ADA");
  for (std::string s : {std::string("A\xF1o\xA2\xA5"), std::string("\xC3\xB1"),
                        std::string("\xE2\x82\xAC\xFF"), std::string()}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(FromSystemText(ToSystemText(s)), s);
  }
}

TEST(SystemText, ScreenShowsTheDosLettersAsLetters) {
  EXPECT_EQ(ToScreenText("Estaci\xA2n"), "Estaci\xC3\xB3n");
  EXPECT_EQ(ToScreenText("A\xA5O_INICIAL"), "A\xC3\x91O_INICIAL");
  EXPECT_EQ(ToScreenText("Instalaci\xF3n"), "Instalaci\xC3\xB3n");
  EXPECT_EQ(ToScreenText("Sab\xED"
                         "a"),
            "Sab\xC3\xAD"
            "a");
}

TEST(SystemText, AnEditKeepsTheBytesTheUserDidNotTouch) {
  struct Case {
    std::string old_bytes;
    const char* screen;
    std::string want;
  } cases[] = {
      // Nothing changed: the DOS letter stays 0xA2, not 0xF3.
      {"Estaci\xA2n", "Estaci\xC3\xB3n", "Estaci\xA2n"},
      // A letter typed at the end; the DOS letter before it stays.
      {"Estaci\xA2n", "Estaci\xC3\xB3nes", "Estaci\xA2nes"},
      // A typed "ñ" in the middle is Latin-1 0xF1.
      {"CA\xA5"
       "ADA",
       "CA\xC3\x91\xC3\xB1"
       "ADA",
       "CA\xA5\xF1"
       "ADA"},
      // Typed over the DOS letter: the new letter is Latin-1.
      {"A\xA5O", "A\xC3\x91\xC3\x91O", "A\xA5\xD1O"},
      {"abc", "", ""},
      {"", "TRIGO \xC3\xB1", "TRIGO \xF1"},
      // A character the suite's bytes cannot hold.
      {"x", "x\xE2\x82\xAC", "x?"},
      // Repeated letters: the shorter text keeps the old bytes around.
      {"aaa", "aa", "aa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    EXPECT_EQ(FromScreenEdit(c.old_bytes, c.screen), c.want);
  }
}

}  // namespace
}  // namespace sirvela::platform
