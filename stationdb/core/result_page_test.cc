/*
 * Checks the output names and the page text byte for byte, with files kept on a temporary drive
 * made anew for each case or test. The name tests are plain calls with expected strings. The page
 * tests follow the order the page needs: the head creates the file, the CSV is appended after its
 * "<pre>", and the footer closes that block. Expected texts spell out CR LF and the Latin-1 bytes,
 * so a change of line end, letter code or line order fails here.
 */
#include "stationdb/core/result_page.h"

#include <gtest/gtest.h>

#include <regex>

#include "testing/station_kit.h"

namespace sirvela::stationdb {
namespace {

// Two cutting rules meet here. The CSV name is cut by the first "." of the path, the page name by
// a fixed count of five characters. They agree while the extension has three letters: "SLP.li2"
// loses "P.li2" either way and leaves "SL".
TEST(OutputNames, FromListAndStationPaths) {
  EXPECT_EQ(StateCsvPath("c:\\vnd\\sirv24\\Aguascal.li2", '1'),
            "c:\\vnd\\sirv24\\Aguasca1.CSV");
  EXPECT_EQ(StateCsvPath("c:\\vnd\\sirv24\\SLP.li2", '1'),
            "c:\\vnd\\sirv24\\SL1.CSV");
  EXPECT_EQ(ResultPagePath("c:\\vnd\\sirv24\\SLP.li2", '1'),
            "c:\\vnd\\sirv24\\SL1.HTM");
  // The last letter of the state's name gives way to the program's letter, so QROO becomes QRO +
  // I.
  EXPECT_EQ(ResultPagePath("c:\\vnd\\sirv24\\QROO.li2", 'I'),
            "c:\\vnd\\sirv24\\QROI.HTM");
  // The sheet names take a bare list name and put the install folder in front; the link leaves the
  // folder out.
  EXPECT_EQ(SheetCsvPath("qroo.li2"), "c:\\vnd\\sirv24\\qrog.csv");
  EXPECT_EQ(SheetPagePath("qroo.li2"), "c:\\vnd\\sirv24\\qrog.htm");
  EXPECT_EQ(SheetCsvLink("qroo.li2"), "qrog.csv");
}

// A station's TXT is named from its own file name: a dot in a folder or at
// the start of a relative path does not count.
TEST(OutputNames, StationTxtFromTheFileName) {
  // The last "." of the file name decides, so X.OLD.CLI keeps its ".OLD". Without a "." the whole
  // path is the stem, which is why B and X just gain ".TXT" and an empty path gives ".TXT" alone.
  const struct {
    const char* station;
    const char* txt;
  } cases[] = {
      {"C:\\VND\\SIRV24\\MEXICO\\X01.CLI", "C:\\VND\\SIRV24\\MEXICO\\X01.TXT"},
      {"C:\\VND\\SIRV24\\DATOS.V2\\A.CLI", "C:\\VND\\SIRV24\\DATOS.V2\\A.TXT"},
      {"C:\\VND\\SIRV24\\DATOS.V2\\B", "C:\\VND\\SIRV24\\DATOS.V2\\B.TXT"},
      {".\\X.CLI", ".\\X.TXT"},
      {"..\\X.CLI", "..\\X.TXT"},
      {"C:\\VND\\X.OLD.CLI", "C:\\VND\\X.OLD.TXT"},
      {"C:/VND/D.V2/X.CLI", "C:/VND/D.V2/X.TXT"},
      {"X", "X.TXT"},
      {"", ".TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.station);
    EXPECT_EQ(StationTxtPath(c.station), c.txt);
  }
}

// The CSV is copied to the page line by line as the text reader reads it,
// also across the blocks it is read in and for CSVs larger than one block.
TEST(ResultPage, CsvLinesCopiedToThePage) {
  // A block is 65536 bytes, so this line must be put together from two reads.
  const std::string long_line(70000, 'x');  // longer than a read block
  std::string many, many_want;
  // The rows come to 208890 bytes, more than three blocks, so block ends fall at arbitrary places
  // within the rows.
  for (int i = 0; i < 20000; ++i) {
    many += "row " + std::to_string(i) + "\r\n";
    many_want += "row " + std::to_string(i) + "\r\n";
  }
  // Both ways of copying are covered. "empty", "cr line ends alone" and "no lf in the first block"
  // have no line feed in the first block, so the block copy declines before writing anything and
  // the text reader takes over. The other cases stay in the block copy. A Ctrl-Z ends the file
  // only at the start of a line after the first, hence three cases that differ just in its place.
  struct Case {
    const char* name;
    std::string csv, page;
  } cases[] = {
      {"empty", "", "\r\n"},
      {"crlf lines", "a,1\r\nb,2\r\n", "a,1\r\nb,2\r\n"},
      {"lf lines, last unended", "a\nb", "a\r\nb\r\n"},
      {"one cr dropped before lf", "a\r\r\nb\rc\n", "a\r\r\nb\rc\r\n"},
      {"empty lines", "\r\n\n\r\n", "\r\n\r\n\r\n"},
      {"ctrl-z ends at a line start",
       "a\r\n\x1a"
       "b\r\nc\r\n",
       "a\r\n"},
      {"ctrl-z inside a line",
       "a\x1a"
       "b\r\n",
       "a\x1a"
       "b\r\n"},
      {"ctrl-z as first byte",
       "\x1a"
       "a\r\nb\r\n",
       "\x1a"
       "a\r\nb\r\n"},
      {"cr line ends alone", "a\rb\r", "a\r\nb\r\n"},
      {"line across blocks", "h\r\n" + long_line + "\r\nt",
       "h\r\n" + long_line + "\r\nt\r\n"},
      {"no lf in the first block", long_line + "\r\nz\r\n",
       long_line + "\r\nz\r\n"},
      {"many blocks", many, many_want},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDrive drive;
    // The page must hold something beforehand: "head" in the expected text shows that the copy
    // adds to the page and does not replace it.
    drive.Write("c:\\vnd\\sirv24\\SL1.HTM", "head\r\n");
    drive.Write("c:\\vnd\\sirv24\\SL1.CSV", c.csv);
    AppendCsvToPage("c:\\vnd\\sirv24\\SL1.HTM", "c:\\vnd\\sirv24\\SL1.CSV");
    EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\SL1.HTM"), "head\r\n" + c.page);
  }
}

// The whole export page of a state whose CSV is empty, every variable flag 0.
TEST(ResultPage, ExportPageWithEmptyCsv) {
  testing::TempDrive drive;
  PageTexts t;
  t.heading = "DATOS GENERALES DE LAS SIRVELA CLIMATOLOGICAS (EXP1)";
  // Puts the navigation lines before the generator line; the default, kNone, would leave them out
  // of an export page.
  t.nav = NavBlock::kInHead;
  drive.Write("c:\\vnd\\sirv24\\SL1.CSV", "");
  WriteResultPageHead("c:\\vnd\\sirv24\\SL1.HTM", t, "SLP");
  AppendCsvToPage("c:\\vnd\\sirv24\\SL1.HTM", "c:\\vnd\\sirv24\\SL1.CSV");
  // With all flags 0 the footer still writes the heading of the variable list, but no caption
  // below it.
  VariableFlags none{};
  WriteResultPageFooter("c:\\vnd\\sirv24\\SL1.HTM", t,
                        "c:\\vnd\\sirv24\\SL1.CSV", none);
  std::string page = drive.Read("c:\\vnd\\sirv24\\SL1.HTM");
  // Fix the date and time before comparing.
  page = std::regex_replace(
      page,
      std::regex("proceso:\\d\\d/\\d\\d/\\d{4} :\\.: \\d\\d:\\d\\d:\\d\\d"),
      "proceso:DD/MM/YYYY :.: HH:MM:SS");
  // The empty string after "<pre>" is the one line an empty CSV gives. The link text is the path
  // as passed in, written once as the target and once as the visible text. The o of
  // "Climatol\xA2gicas" is the export layout's own, as footer_o_acute is left at 0.
  std::string want = testing::CrLf({
      "<html>",
      "<head>",
      "<meta http-equiv=\"Content-Type\"",
      " content=\"text/html; charset=iso-8859-1\">",
      "<p align=\"center\">||<a href=\"inicio.htm\">Inicio</a>||",
      "<a href=\"contacto.htm\">Contacto</a> ||<a "
      "href=\"instal.htm\">Instalaci\xF3n</a> ||",
      "<a href=\"menu1.htm\">Men\xFA</a> ||<a href=\"tip.htm\">Tips</a> ||</p>",
      "<meta name=\"GENERATOR\" content=\"Microsoft FrontPage 4.0\">",
      "<title>SIRVELA CLIMATOLOGICAS</title>",
      "</head>",
      "<body bgcolor=\"#FFFFFF\" background=\"fondo1.jpg\">",
      "<div>",
      "<p><font ",
      " color=\"#0000FF\" size=\"5\"><b>DATOS GENERALES DE LAS SIRVELA "
      "CLIMATOLOGICAS (EXP1)</b></font></p>",
      "<font color=\"#0000FF\" size=\"5\"><b>PARA EL ESTADO DE SLP "
      "</b></font><h2 <br></h2>",
      "Resultados generados con Sirvela, programa libre para el estudio del "
      "clima agr\xED"
      "cola<br>",
      "<pre>",
      "",
      "Las variables procesadas corresponden a ",
      "</pre>",
      "<p><font size=\"4\"></font>&nbsp;</p>",
      "  </div>",
      "  <p class=\"MsoNormal\">",
      "Elaborado con Sirvela. Comentarios y dudas:",
      "<a href=\"mailto:sirvela@example.org\">sirvela@example.org</a>",
      "Resultados en Excel  :  <a href='c:\\vnd\\sirv24\\SL1.CSV'",
      "><font color=\"#000099\" size=\"3\">",
      "c:\\vnd\\sirv24\\SL1.CSV</font></a>",
      "<br>Fecha y hora de proceso:DD/MM/YYYY :.: HH:MM:SS",
      "  <p><font size=\"3\">||</font><font",
      "  color=\"#000099\" size=\"3\"> </font><a href=\"sirv2a.htm\"><font",
      "  color=\"#000099\" size=\"3\">Sirvela "
      "Climatol\xA2gicas</font></a><font",
      "  size=\"3\"> ||</font></p>",
      "  </body>",
      "  </html>",
  });
  EXPECT_EQ(page, want);
}

// The parts where the analysis layout differs from the export one, then the export layout's
// variable list with some flags set.
TEST(ResultPage, AnalysisLayoutAndVariableList) {
  testing::TempDrive drive;
  PageTexts t;
  t.layout = PageLayout::kAnalysis;
  t.title_line = "<title>SIRVELA CLIMATOLOGICAS</title>";
  t.heading = "CASIFICACION CLIMATICA DE PAPADAKIS";
  t.rights_line = false;
  t.mso_paragraph_close = true;
  WriteResultPageHead("c:\\p.htm", t, "Aguascal");
  std::string head = drive.Read("c:\\p.htm");
  // The navigation follows the body tag although nav is still kNone, since this layout does not
  // look at that field.
  EXPECT_NE(head.find("<body bgcolor=\"#FFFFFF\" "
                      "background=\"fondo1.jpg\">\r\n<p align=\"center\">||"),
            std::string::npos);
  // With rights_line off, "<pre>" comes straight after the state line.
  EXPECT_NE(head.find("<p <font color=\"#0000FF\" size=\"5\"><b>CASIFICACION "
                      "CLIMATICA DE PAPADAKIS "
                      "</b></font></p>\r\n<font color=\"#0000FF\" "
                      "size=\"5\"><b>PARA EL ESTADO DE "
                      "Aguascal </b></font><h2 <br></h2>\r\n<pre>\r\n"),
            std::string::npos);
  VariableFlags flags{};
  WriteResultPageFooter("c:\\p.htm", t, "c:\\x.CSV", flags);
  std::string page = drive.Read("c:\\p.htm");
  // variable_list is still true here, yet no list comes before "</pre>": only the export layout
  // writes one. The lone "</p>" comes from mso_paragraph_close.
  EXPECT_NE(page.find("</pre>\r\n<p align=\"center\"><font "
                      "size=\"4\"></font>&nbsp;</p>\r\n  </center>\r\n"
                      "  </div>\r\n  <p class=\"MsoNormal\">\r\n</p>\r\n"),
            std::string::npos);
  EXPECT_NE(page.find("Sirvela Climatol\xF3gicas"), std::string::npos);

  // Export layout: item 01 is never listed; captions keep their blanks.
  PageTexts e;
  e.heading = "H";
  drive.Write("c:\\e.htm", "");
  // Flag 1 is set to show that it has no effect, as the list starts at 2. Flags 2 and 6 give the
  // two captions.
  flags[1] = flags[2] = flags[6] = 1;
  WriteResultPageFooter("c:\\e.htm", e, "L", flags);
  // 89 characters are exactly the four lines compared: 42 + 19 + 20 + 8, each with its CR LF. The
  // footer's later lines, with the changing time, stay out.
  EXPECT_EQ(drive.Read("c:\\e.htm").substr(0, 89),
            "Las variables procesadas corresponden a \r\nLATITUD "
            "(GRA,MIN)\r\nALTURA            \r\n</pre>\r\n");
}

}  // namespace
}  // namespace sirvela::stationdb
