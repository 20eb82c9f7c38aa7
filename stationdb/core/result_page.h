#ifndef SIRVELA_STATIONDB_CORE_RESULT_PAGE_H_
#define SIRVELA_STATIONDB_CORE_RESULT_PAGE_H_

// Output names and the two result page layouts (export and analysis) that every
// state-by-state program writes: head up to "<pre>", the state CSV copied in,
// and the footer.

#include <string>

#include "stationdb/core/run_config.h"

namespace sirvela::stationdb {

// X + letter + ".CSV", X being the list path cut before the character that
// precedes its first "." ("c:\vnd\sirv24\Aguascal.li2", '1' ->
// "...\Aguasca1.CSV").
std::string StateCsvPath(const std::string& list_path, char letter);
// The list path without its last five characters + letter + ".HTM".
std::string ResultPagePath(const std::string& list_path, char letter);
// The station path up to the last "." of its file name, + ".TXT"; a file
// name without "." gets ".TXT" added.
std::string StationTxtPath(const std::string& station_path);
// X of a list path or list name: cut before the character that precedes the
// first ".".
std::string ListStemLessLastLetter(const std::string& list_path);
// stationsheet's names from its list name ("qroo.li2" ->
// "c:\vnd\sirv24\qrog.csv", ".htm").
std::string SheetCsvPath(const std::string& sheet_list);
std::string SheetPagePath(const std::string& sheet_list);
// The CSV link of stationsheet's footer ("qrog.csv").
std::string SheetCsvLink(const std::string& sheet_list);

enum class PageLayout { kExport, kAnalysis };
enum class NavBlock { kNone, kInHead, kAfterBody };

// The texts and variations of one program's page.
struct PageTexts {
  PageLayout layout = PageLayout::kExport;
  NavBlock nav =
      NavBlock::kNone;  // export layout only; analysis always after body
  std::string heading;
  std::string title_line;  // analysis layout: the whole title line
  // How the state line ends after the state text.
  std::string state_line_end = " </b></font><h2 <br></h2>";
  bool rights_line = true;
  bool variable_list = true;  // the export layout's list of variables
  // The footer's navigation paragraph: centred (always in the analysis
  // layout), and the page its suite link opens.
  bool footer_centred = false;
  std::string footer_home_page = "sirv2a.htm";
  // The accented o of the footer's "Climatol\xA2gicas": 0 for the layout's
  // own (export 0xA2, analysis 0xF3).
  char footer_o_acute = 0;
  bool mso_paragraph_close = false;  // "</p>" after "<p class=...>"
};

// Creates the page (replacing an old one) and writes it up to and including
// "<pre>".
void WriteResultPageHead(const std::string& page_path, const PageTexts& texts,
                         const std::string& state_text);
// Appends the CSV to the page line by line; an empty CSV gives one empty line.
void AppendCsvToPage(const std::string& page_path, const std::string& csv_path);
// Appends the footer (first the list of selected variables, when the layout has
// it) with the CSV link and the date and time of now.
void WriteResultPageFooter(const std::string& page_path, const PageTexts& texts,
                           const std::string& csv_link,
                           const VariableFlags& flags);

// Date and time as the footer writes them: dd/mm/yyyy and hh:mm:ss.
std::string FooterDate();
std::string FooterTime();

// Creates the file when missing, then appends `text` (the per-station CSV
// write).
void AppendToFile(const std::string& path, const std::string& text);

}  // namespace sirvela::stationdb

#endif  // SIRVELA_STATIONDB_CORE_RESULT_PAGE_H_
