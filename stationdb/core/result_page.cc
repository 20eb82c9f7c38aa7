#include "stationdb/core/result_page.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <string_view>

#include "platform/files.h"
#include "platform/io_error.h"
#include "stationdb/core/state_lists.h"
#include "stationdb/core/text.h"
#include "stationdb/core/variables.h"

namespace sirvela::stationdb {

namespace {

// The wording of these lines is this project's own.
constexpr char kRightsLine[] =
    "Resultados generados con Sirvela, programa libre para el estudio del "
    "clima agr\xED"
    "cola<br>";
constexpr char kCreditLine1[] = "Elaborado con Sirvela. Comentarios y dudas:";
constexpr char kCreditLine2[] =
    "<a href=\"mailto:sirvela@example.org\">sirvela@example.org</a>";

// The parentheses hold a line split for width as one element.
constexpr const char* kNavLines[3] = {
    "<p align=\"center\">||<a href=\"inicio.htm\">Inicio</a>||",
    ("<a href=\"contacto.htm\">Contacto</a> ||<a "
     "href=\"instal.htm\">Instalaci\363n</a> ||"),
    "<a href=\"menu1.htm\">Men\xFA</a> ||<a href=\"tip.htm\">Tips</a> ||</p>",
};

void WriteNav(TextFile& f) {
  for (const char* line : kNavLines) f.WriteLn(line);
}

std::string CutBeforeCharBeforeFirstDot(const std::string& s) {
  size_t dot = s.find('.');
  if (dot == std::string::npos) return s;
  return dot == 0 ? std::string() : s.substr(0, dot - 1);
}

}  // namespace

std::string ListStemLessLastLetter(const std::string& list_path) {
  return CutBeforeCharBeforeFirstDot(list_path);
}

std::string StateCsvPath(const std::string& list_path, char letter) {
  return ListStemLessLastLetter(list_path) + letter + ".CSV";
}

std::string ResultPagePath(const std::string& list_path, char letter) {
  std::string base =
      list_path.size() >= 5 ? list_path.substr(0, list_path.size() - 5) : "";
  return base + letter + ".HTM";
}

std::string StationTxtPath(const std::string& station_path) {
  // Cut at the last "." of the file name itself, so that a folder with a dot
  // (DATOS.V2) or a relative start (".\X.CLI") does not give every station
  // one name.
  const size_t name = station_path.find_last_of("\\/");
  const size_t dot = station_path.rfind('.');
  const size_t stem =
      dot != std::string::npos && (name == std::string::npos || dot > name)
          ? dot
          : station_path.size();
  std::string path;
  path.reserve(stem + 4);
  path.append(station_path, 0, stem);
  path += ".TXT";
  return path;
}

std::string SheetCsvPath(const std::string& sheet_list) {
  return std::string(kInstallFolder) + CutBeforeCharBeforeFirstDot(sheet_list) +
         "g.csv";
}

std::string SheetPagePath(const std::string& sheet_list) {
  std::string base =
      sheet_list.size() >= 5 ? sheet_list.substr(0, sheet_list.size() - 5) : "";
  return std::string(kInstallFolder) + base + "g.htm";
}

std::string SheetCsvLink(const std::string& sheet_list) {
  return CutBeforeCharBeforeFirstDot(sheet_list) + "g.csv";
}

void WriteResultPageHead(const std::string& page_path, const PageTexts& t,
                         const std::string& state_text) {
  TextFile f;
  f.Rewrite(page_path);
  f.WriteLn("<html>");
  f.WriteLn("<head>");
  f.WriteLn("<meta http-equiv=\"Content-Type\"");
  f.WriteLn(" content=\"text/html; charset=iso-8859-1\">");
  std::string state_line =
      "<font color=\"#0000FF\" size=\"5\"><b>PARA EL ESTADO DE " + state_text +
      t.state_line_end;
  if (t.layout == PageLayout::kExport) {
    if (t.nav == NavBlock::kInHead) WriteNav(f);
    f.WriteLn("<meta name=\"GENERATOR\" content=\"Microsoft FrontPage 4.0\">");
    f.WriteLn("<title>SIRVELA CLIMATOLOGICAS</title>");
    f.WriteLn("</head>");
    f.WriteLn("<body bgcolor=\"#FFFFFF\" background=\"fondo1.jpg\">");
    if (t.nav == NavBlock::kAfterBody) WriteNav(f);
    f.WriteLn("<div>");
    f.WriteLn("<p><font ");
    f.WriteLn(" color=\"#0000FF\" size=\"5\"><b>" + t.heading +
              "</b></font></p>");
    f.WriteLn(state_line);
  } else {
    f.WriteLn("<meta name=\"GENERATOR\" content=\"Microsoft FrontPage 4.0\">");
    f.WriteLn(t.title_line);
    f.WriteLn("</head>");
    f.WriteLn("<body bgcolor=\"#FFFFFF\" background=\"fondo1.jpg\">");
    WriteNav(f);
    f.WriteLn("<p <font color=\"#0000FF\" size=\"5\"><b>" + t.heading +
              " </b></font></p>");
    f.WriteLn(state_line);
  }
  if (t.rights_line) f.WriteLn(kRightsLine);
  f.WriteLn("<pre>");
  f.Close();
}

namespace {

// Copies the lines of the CSV in blocks, as the text reader would read them
// line by line: a line ends at LF (one CR before it dropped), a Ctrl-Z at the
// start of a line after the first ends the file, and a last line without an
// end is copied too. A state's CSV at many thousand stations is thus never
// held whole. False, with nothing written, when the file cannot be opened, is
// empty or its first block holds no line feed (the reader would then take CR
// for the line end).
bool StreamCsvLines(const std::string& csv_path, TextFile& page) {
  std::string error;
  int fd = platform::OpenFileForReading(csv_path, &error);
  if (fd < 0) return false;
  constexpr size_t kBlock = 1 << 16;
  // Not cleared: only the bytes read are looked at.
  auto storage = std::make_unique_for_overwrite<char[]>(kBlock);
  char* block = storage.get();
  std::string carry;  // the start of a line that goes on in the next block
  bool first_block = true, first_line = true, at_line_start = true;
  for (;;) {
    ssize_t n = ::read(fd, block, kBlock);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && !first_block) {
      int err = errno;
      ::close(fd);
      platform::ThrowIoError(csv_path, std::string("error al leer: ") +
                                           platform::SystemErrorText(err));
    }
    if (n <= 0) break;
    std::string_view data(block, static_cast<size_t>(n));
    if (first_block && data.find('\n') == std::string_view::npos) break;
    first_block = false;
    size_t i = 0;
    while (i < data.size()) {
      if (at_line_start) {
        if (!first_line && data[i] == '\x1a') {
          ::close(fd);
          return true;
        }
        first_line = false;
        at_line_start = false;
      }
      size_t end = data.find('\n', i);
      if (end == std::string_view::npos) {
        carry.append(data.substr(i));
        break;
      }
      std::string_view line = data.substr(i, end - i);
      if (!carry.empty()) {
        carry.append(line);
        line = carry;
      }
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      try {
        page.WriteLn(line);
      } catch (...) {
        ::close(fd);
        throw;
      }
      carry.clear();
      at_line_start = true;
      i = end + 1;
    }
  }
  ::close(fd);
  if (first_block) return false;
  if (!at_line_start) page.WriteLn(carry);
  return true;
}

}  // namespace

void AppendCsvToPage(const std::string& page_path,
                     const std::string& csv_path) {
  TextFile page;
  page.Append(page_path);
  if (StreamCsvLines(csv_path, page)) {
    page.Close();
    return;
  }
  // An empty CSV, one without a line feed in its first block, or one that
  // cannot be opened (the reader reports it): read whole. It is this run's
  // own output, so a long first line is copied as it is.
  TextFile csv;
  csv.ResetForCopy(csv_path);
  do {
    page.WriteLn(csv.ReadLn());
  } while (!csv.Eof());
  csv.Close();
  page.Close();
}

std::string FooterDate() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d/%m/%Y", &tm);
  return buf;
}

std::string FooterTime() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
  return buf;
}

void WriteResultPageFooter(const std::string& page_path, const PageTexts& t,
                           const std::string& csv_link,
                           const VariableFlags& flags) {
  TextFile f;
  f.Append(page_path);
  if (t.layout == PageLayout::kExport) {
    if (t.variable_list) {
      f.WriteLn("Las variables procesadas corresponden a ");
      for (int k = 2; k <= 49; ++k)
        if (FlagSet(flags[k])) f.WriteLn(kVariableCaptions[k]);
    }
    f.WriteLn("</pre>");
    f.WriteLn("<p><font size=\"4\"></font>&nbsp;</p>");
    f.WriteLn("  </div>");
    f.WriteLn("  <p class=\"MsoNormal\">");
  } else {
    f.WriteLn("</pre>");
    f.WriteLn("<p align=\"center\"><font size=\"4\"></font>&nbsp;</p>");
    f.WriteLn("  </center>");
    f.WriteLn("  </div>");
    f.WriteLn("  <p class=\"MsoNormal\">");
    if (t.mso_paragraph_close) f.WriteLn("</p>");
  }
  f.WriteLn(kCreditLine1);
  f.WriteLn(kCreditLine2);
  f.WriteLn("Resultados en Excel  :  <a href='" + csv_link + "'");
  f.WriteLn("><font color=\"#000099\" size=\"3\">");
  f.WriteLn(csv_link + "</font></a>");
  f.WriteLn("<br>Fecha y hora de proceso:" + FooterDate() +
            " :.: " + FooterTime());
  bool centred = t.layout == PageLayout::kAnalysis || t.footer_centred;
  f.WriteLn(centred ? "  <p align=\"center\"><font size=\"3\">||</font><font"
                    : "  <p><font size=\"3\">||</font><font");
  f.WriteLn("  color=\"#000099\" size=\"3\"> </font><a href=\"" +
            t.footer_home_page + "\"><font");
  char o_acute = t.footer_o_acute != 0             ? t.footer_o_acute
                 : t.layout == PageLayout::kExport ? '\xA2'
                                                   : '\xF3';
  f.WriteLn(std::string("  color=\"#000099\" size=\"3\">Sirvela Climatol") +
            o_acute + "gicas</font></a><font");
  f.WriteLn("  size=\"3\"> ||</font></p>");
  f.WriteLn("  </body>");
  f.WriteLn("  </html>");
  f.Close();
}

void AppendToFile(const std::string& path, const std::string& text) {
  TextFile f;
  if (platform::FileExists(path)) {
    f.Append(path);
  } else {
    f.Rewrite(path);
  }
  f.Write(text);
  f.Close();
}

}  // namespace sirvela::stationdb
