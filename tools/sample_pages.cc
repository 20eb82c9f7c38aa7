/*
 * Builds the static pages, tip list, link list and shell scripts of the sample installation as
 * strings and writes each out whole through ReplaceFileBytes. One table of result kinds drives the
 * index pages, the columns of the by-state table and the results menu, so a new row there shows up
 * in all three. Batch positions from the caller's states select entries of kBatchOrder, from which
 * state names and result page links are derived. The three writing steps share constant tables but
 * no mutable state, so none depends on another having run. Links are composed from names alone,
 * without looking whether the target exists.
 */
#include "tools/sample_pages.h"

#include "stationdb/core/result_page.h"
#include "stationdb/core/state_lists.h"
#include "stationdb/core/text.h"
#include "tools/program_list.h"

namespace sirvela::tools {

namespace sd = stationdb;

namespace {

// The state-by-state programs in the menu's order: what their results are,
// their output letter ('g' for the station reports, named from the report's
// own list names) and the results index page each opens after a run.
struct ResultKind {
  // Goes into the HTML as it stands, as page heading, column header and menu text, so it must be
  // valid Latin-1 markup.
  const char* title;
  // Only 'g' is tested here; any other letter is handed on to ResultPagePath.
  char letter;
  // Serves both as the file name to write and as the link target, which keeps the two in step.
  const char* index_page;
};
// Row order is visible output: it sets the column order in sirv2a.htm and the entry order in
// menu1.htm. The hex escapes are single Latin-1 bytes, matching the charset that Head declares.
constexpr ResultKind kResultKinds[] = {
    {"Datos anuales (EXP1)", '1', "REXAN.HTM"},
    {"Datos mensuales en hileras (EXP3)", '3', "REXMHC.HTM"},
    {"Promedios mensuales (EXP4)", '4', "REXPM.HTM"},
    {"Datos mensuales en columnas (EXP2)", '2', "REXMC.HTM"},
    {"Reportes por estaci\xF3n", 'g', "rerepor.htm"},
    {"Datos para Vandro (EXP5)", '5', "REXVND.HTM"},
    {"Calendario de riego", 'B', "RESRIE.HTM"},
    {"ISNH de cultivos", 'A', "RESISNH.HTM"},
    {"\xCD"
     "ndices de aridez",
     'H', "RESARI.HTM"},
    {"Periodo de crecimiento", 'D', "RESPCR.HTM"},
    {"Eficiencia t\xE9rmica", 'F', "RESEFT.HTM"},
    {"Horas fr\xEDo", 'J', "RESHFR.HTM"},
    {"Clasificaci\xF3n de Papadakis", 'I', "RESPAP.HTM"},
};

// Picked by index, so inserting, removing or moving a row above the 'g' entry means changing the 4
// as well. WriteResultIndexes uses it for the "reportes" links.
constexpr const ResultKind& kSheetKind = kResultKinds[4];  // the reports

// The name of a result page relative to the install folder, with the case the
// programs create it with.
std::string PageName(const ResultKind& kind, int position) {
  // Positions count from 1 and the array from 0, so position 1 reads element 0. The range is not
  // checked; a position of 0 would read before the array.
  const sd::BatchEntry& entry = sd::kBatchOrder[position - 1];
  std::string path = kind.letter == 'g'
                         ? sd::SheetPagePath(entry.sheet_list)
                         : sd::ResultPagePath(entry.list_path, kind.letter);
  // Drops the prefix by length without comparing it, so both path functions must return paths that
  // start with kInstallFolder. With a 14-character prefix, a 25-character path keeps its last 11
  // characters.
  return path.substr(std::string(sd::kInstallFolder).size());
}

// The title is inserted twice, in the title element and in the visible heading. The background and
// navigation links are relative names, which resolve because WritePage puts the pages in the same
// folder as their targets.
std::string Head(const std::string& title) {
  return "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\"\r\n"
         " content=\"text/html; charset=iso-8859-1\">\r\n<title>" +
         title +
         "</title>\r\n</head>\r\n<body bgcolor=\"#FFFFFF\" "
         "background=\"fondo1.jpg\">\r\n"
         "<p align=\"center\">||<a href=\"inicio.htm\">Inicio</a>||\r\n"
         "<a href=\"contacto.htm\">Contacto</a> ||<a href=\"instal.htm\">"
         "Instalaci\xF3n</a> ||\r\n"
         "<a href=\"menu1.htm\">Men\xFA</a> ||<a href=\"tip.htm\">Tips</a> "
         "||</p>\r\n<h2><font color=\"#0000FF\">" +
         title + "</font></h2>\r\n";
}

// Closes the body and html elements that Head leaves open, so the two must be changed together.
std::string Foot() {
  return "<p>||<a href=\"sirv2a.htm\">Sirvela Climatol\xF3gicas</a>||</p>\r\n"
         "</body>\r\n</html>\r\n";
}

std::string Link(const std::string& href, const std::string& text) {
  return "<a href=\"" + href + "\">" + text + "</a>";
}

void WritePage(const std::string& name, const std::string& title,
               const std::string& body) {
  // No separator is added between folder and name, so kInstallFolder has to end with its own.
  sd::ReplaceFileBytes(sd::kInstallFolder + name, Head(title) + body + Foot());
}

// Lines are not escaped, because WriteHelpPages passes finished links as paragraphs. An empty list
// gives an empty string.
std::string Paragraphs(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "<p>" + l + "</p>\r\n";
  return out;
}

// An empty state list still produces every page: the indexes hold an empty list and the table just
// its header row.
void WriteResultIndexes(const std::vector<StateStations>& states) {
  for (const ResultKind& kind : kResultKinds) {
    std::string body = "<ul>\r\n";
    for (const auto& s : states)
      body += "<li>" +
              Link(PageName(kind, s.position),
                   sd::kBatchOrder[s.position - 1].sheet_display) +
              "</li>\r\n";
    body += "</ul>\r\n";
    WritePage(kind.index_page, kind.title, body);
  }

  // Results by state: one row per state, one link per program.
  std::string table =
      "<table border=\"1\" cellpadding=\"2\">\r\n<tr><th>Estado</th>";
  for (const ResultKind& kind : kResultKinds)
    table += "<th>" + Link(kind.index_page, kind.title) + "</th>";
  table += "</tr>\r\n";
  for (const auto& s : states) {
    table += "<tr><td>" +
             std::string(sd::kBatchOrder[s.position - 1].sheet_display) +
             "</td>";
    // Must walk the kinds in the same order as the header loop, or links land under the wrong
    // heading. With 13 kinds a row has 14 cells, the first being the state name.
    for (const ResultKind& kind : kResultKinds)
      table += "<td>" + Link(PageName(kind, s.position), "ver") + "</td>";
    table += "</tr>\r\n";
  }
  table += "</table>\r\n";
  WritePage("sirv2a.htm", "Resultados por estado", table);

  // Results by station: each station's last TXT next to its file.
  std::string body;
  for (const auto& s : states) {
    const sd::BatchEntry& entry = sd::kBatchOrder[s.position - 1];
    body += "<h3>" + std::string(entry.sheet_display) + " (" +
            Link(PageName(kSheetKind, s.position), "reportes") +
            ")</h3>\r\n<p>";
    // The link joins state folder, stem and ".TXT", so folder "abc" and stem "x1" give
    // "abc/x1.TXT". A state without stations keeps its heading above an empty paragraph.
    for (const auto& st : s.stations)
      body += Link(s.folder + "/" + st.stem + ".TXT", st.name) + " \r\n";
    body += "</p>\r\n";
  }
  WritePage("sirv2b.htm", "Resultados por estaci\xF3n", body);
}

void WriteHelpPages() {
  WritePage(
      "index.htm", "Ayuda de Sirvela",
      Paragraphs({
          "Sirvela trabaja sobre las normales climatol\xF3gicas de las "
          "estaciones de cada estado. Elija en el men\xFA qu\xE9 calcular; "
          "cada programa recorre los estados seleccionados y deja sus "
          "resultados en archivos CSV, HTM y TXT.",
          "La configuraci\xF3n (meses, variables, estados y pausa del "
          "men\xFA) se guarda en conf01.txt; el cultivo y el suelo en "
          "uso en conf1b.txt.",
          Link("sirv2a.htm", "Resultados por estado") + " | " +
              Link("sirv2b.htm", "Resultados por estaci\xF3n"),
      }));
  WritePage("instal.htm", "Instalaci\xF3n",
            Paragraphs({
                "Los programas se instalan en la carpeta vnd\\sirv24 de la "
                "unidad C: junto con las listas de estaciones, los archivos "
                "de estaci\xF3n y los archivos de configuraci\xF3n.",
                "Los archivos originales de las estaciones se guardan en "
                "vnd\\sirv24\\orig; el men\xFA los restaura con "
                "Datos_originales.",
            }));
  WritePage("inicio.htm", "Sirvela Climatol\xF3gicas",
            Paragraphs({Link("sirv2a.htm", "Resultados por estado"),
                        Link("sirv2b.htm", "Resultados por estaci\xF3n"),
                        Link("index.htm", "Ayuda")}));
  WritePage("contacto.htm", "Contacto",
            Paragraphs({"Dudas y sugerencias: soporte del proyecto Sirvela."}));
  std::string menu;
  for (const ResultKind& kind : kResultKinds)
    menu += "<p>" + Link(kind.index_page, kind.title) + "</p>\r\n";
  WritePage("menu1.htm", "Men\xFA de resultados", menu);
  // The literal is split after \xE1 because a hex escape swallows all hex digits that follow it,
  // and the "c" of "cter" is one.
  WritePage("tip.htm", "Tips",
            Paragraphs({"Seleccione pocos estados para una corrida r\xE1pida.",
                        "Un valor faltante se escribe con el car\xE1"
                        "cter "
                        "elegido en la configuraci\xF3n."}));
}

// Each entry becomes one line of tips1.txt, so a tip must not contain a line break itself.
constexpr const char* kTips[] = {
    "Puede elegir los estados a procesar en la configuracion del menu.",
    "Los resultados de cada estado quedan en un archivo CSV que abre cualquier "
    "hoja de calculo.",
    "La pagina de resultados de cada estado incluye la lista de variables "
    "exportadas.",
    "Un dato faltante se marca con el caracter elegido en la configuracion, "
    "repetido cuatro veces.",
    "El programa de Papadakis clasifica el clima de cada estacion a partir de "
    "sus normales.",
    "Para restaurar los archivos de estacion originales use Datos_originales.",
    "Estima_Variables vuelve a calcular la ETo, la radiacion global y la "
    "precipitacion efectiva.",
    "El calendario de riego usa el cultivo y el suelo elegidos en conf1b.txt.",
    "Puede crear un cultivo nuevo desde Archivo, Nuevo Cultivo.",
    "Los suelos se describen por su densidad aparente, capacidad de campo y "
    "punto de marchitez.",
    "El indice de aridez de De Martonne usa la temperatura media y la "
    "precipitacion anual.",
    "Las horas frio se calculan para noviembre, diciembre, enero y febrero.",
    "El periodo de crecimiento depende de la fecha de siembra del cultivo.",
    "Cada estacion deja un archivo TXT con sus ultimos resultados junto a su "
    "archivo de datos.",
    "El menu se cierra solo cuando existe el archivo salir.txt en la carpeta "
    "de instalacion.",
    "Los observatorios se agrupan en su propia lista de estaciones.",
    "La pausa del menu se fija en segundos en la ultima linea de conf01.txt.",
    "Exporta_Prom_Mens promedia solo los meses de la ventana elegida.",
    "Los archivos para Vandro se copian a la carpeta vnd\\vnda29.",
    "Una estacion sin archivo en la lista simplemente se omite.",
};

void WriteSupportFiles() {
  std::string tips;
  for (const char* t : kTips) tips += std::string(t) + "\r\n";
  sd::ReplaceFileBytes("c:\\vnd\\sirv24\\tips1.txt", tips);
  sd::ReplaceFileBytes("c:\\vnd\\sirv24\\sites.txt",
                       "https://sirvela.example.org/ultima-version\r\n"
                       "https://sirvela.example.org/otros-programas\r\n"
                       "https://sirvela.example.org/\r\n"
                       "https://sirvela.example.org/descargas\r\n");
  // The installation's batch files are run by /bin/sh on this platform, so
  // they are shell scripts with plain line ends.
  sd::ReplaceFileBytes("c:\\vnd\\sirv24\\conf01.bat",
                       "#!/bin/sh\n"
                       "# Run configuration, then the crop and soil choice.\n"
                       "cd \"$(dirname \"$0\")\" || exit 1\n"
                       "./runprefs.EXE\n"
                       "./cropsoilsel.EXE\n");
  std::string all =
      "#!/bin/sh\n"
      "# Every state-by-state program, one after the other.\n"
      "cd \"$(dirname \"$0\")\" || exit 1\n"
      "for p in";
  // Counts the characters after the last newline, so the wrapping below starts from the true
  // width: "for p in" gives 8.
  size_t column = all.size() - all.rfind('\n') - 1;
  for (const SuiteProgram& p : kSuitePrograms) {
    if (p.kind != ProgramKind::kBatch) continue;
    // The name lands unquoted in the shell's word list, so one with a space would be split into
    // two programs.
    std::string name = p.installed;
    // The 1 is the blank before the name. At column 60 a 9-character name reaches 70 and stays,
    // while a 10-character one moves to the next line. The check leaves out the " \" of a break,
    // so a wrapped line can be 72 wide.
    if (column + 1 + name.size() > 70) {
      all += " \\\n        ";
      // Matches the 8 blanks just written after the line continuation; change both together.
      column = 8;
    }
    all += " " + name;
    column += 1 + name.size();
  }
  // The -x test skips programs that are not installed. The closing "exit 0" hides the status of
  // the last test or program, so the script reports failure only when its cd fails.
  all +=
      "; do\n"
      "  [ -x \"./$p\" ] && \"./$p\"\n"
      "done\n"
      "exit 0\n";
  sd::ReplaceFileBytes("c:\\vnd\\sirv24\\to2.bat", all);
}

}  // namespace

// An exception from any step ends the run and leaves the files written so far in place. Running it
// again replaces them whole.
void WriteSamplePages(const std::vector<StateStations>& states) {
  WriteResultIndexes(states);
  WriteHelpPages();
  WriteSupportFiles();
}

}  // namespace sirvela::tools
