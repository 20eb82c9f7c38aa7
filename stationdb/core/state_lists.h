#ifndef SIRVELA_STATIONDB_CORE_STATE_LISTS_H_
#define SIRVELA_STATIONDB_CORE_STATE_LISTS_H_

// State station lists (".li2"), the batch order of the 33 lists and the restore
// list "cc1.txt".

#include <functional>
#include <string>
#include <string_view>

namespace sirvela::stationdb {

inline constexpr char kInstallFolder[] = "c:\\vnd\\sirv24\\";
inline constexpr char kListMagic[] = "LISTA_VAND_SIRV1";
inline constexpr char kRestoreListPath[] = "c:\\vnd\\sirv24\\cc1.txt";
// The fixed total the restore-list walkers count their progress against.
inline constexpr int kRestoreListTotal = 2103;

struct BatchEntry {
  const char* list_path;  // opened by the state-by-state tools
  const char*
      sheet_list;  // stationsheet's list name (below the install folder)
  const char* sheet_display;  // stationsheet's display name
  const char*
      editor_caption;  // caption of position k in the run configuration editor
};

// Entry k-1 is selected by state flag k. Positions 22 to 25 pair differently in
// the editor's captions: flag 22 runs QROO, 23 QUERETAR, 24 SINALOA, 25 SLP.
inline constexpr BatchEntry kBatchOrder[33] = {
    {"c:\\vnd\\sirv24\\Aguascal.li2", "aguascal.li2", "AGUASCALIENTES",
     "01 AGUASCALIENTES"},
    {"c:\\vnd\\sirv24\\BAJACAN.li2", "bajacan.li2", "BAJA CALIFORNIA",
     "02 BAJA CALIFORNIA NORTE"},
    {"c:\\vnd\\sirv24\\BAJASUR.li2", "bajasur.li2", "BAJA CALIFORNIA SUR",
     "03 BAJA CALIFORNIA SUR"},
    {"c:\\vnd\\sirv24\\CAMPECHE.li2", "campeche.li2", "CAMPECHE",
     "04 CAMPECHE"},
    {"c:\\vnd\\sirv24\\COAHUILA.li2", "coahuila.li2", "COAHUILA",
     "05 COAHUILA"},
    {"c:\\vnd\\sirv24\\COLIMA.li2", "colima.li2", "COLIMA", "06 COLIMA"},
    {"c:\\vnd\\sirv24\\CHIAPAS.li2", "chiapas.li2", "CHIAPAS", "07 CHIAPAS"},
    {"c:\\vnd\\sirv24\\CHIHUAHU.li2", "chihuahu.li2", "CHIAHUAHUA",
     "08 CHIHUAHUA"},
    {"c:\\vnd\\sirv24\\DISTRITO.li2", "distrito.li2", "DISTRITO FEDERAL",
     "09 DISTRITO FEDERAL"},
    {"c:\\vnd\\sirv24\\DURANGO.li2", "durango.li2", "DURANGO", "10 DURANGO"},
    {"c:\\vnd\\sirv24\\GUANAJUA.li2", "guanajua.li2", "GUANAJUATO",
     "11 GUANAJUATO"},
    {"c:\\vnd\\sirv24\\GUERRERO.li2", "guerrero.li2", "GUERRERO",
     "12 GUERRERO"},
    {"c:\\vnd\\sirv24\\HIDALGO.li2", "hidalgo.li2", "HIDALGO", "13 HIDALGO"},
    {"c:\\vnd\\sirv24\\JALISCO.li2", "jalisco.li2", "JALISCO", "14 JALISCO"},
    {"c:\\vnd\\sirv24\\MEXICO.li2", "mexico.li2", "MEXICO",
     "15 MEXICO (ESTADO DE)"},
    {"c:\\vnd\\sirv24\\MICHOACA.li2", "michoaca.li2", "MICHOACAN",
     "16 MICHOACAN"},
    {"c:\\vnd\\sirv24\\MORELOS.li2", "morelos.li2", "MORELOS", "17 MORELOS"},
    {"c:\\vnd\\sirv24\\NAYARIT.li2", "nayarit.li2", "NAYARIT", "18 NAYARIT"},
    {"c:\\vnd\\sirv24\\NUEVOLEO.li2", "nuevoleo.li2", "NUEVO LEON",
     "19 NUEVO LEON"},
    {"c:\\vnd\\sirv24\\OAXACA.li2", "oaxaca.li2", "OAXACA", "20 OAXACA"},
    {"c:\\vnd\\sirv24\\PUEBLA.li2", "puebla.li2", "PUEBLA", "21 PUEBLA"},
    {"c:\\vnd\\sirv24\\QROO.li2", "qroo.li2", "QUINTANA ROO", "22 QUERETARO"},
    {"c:\\vnd\\sirv24\\QUERETAR.li2", "queretar.li2", "QUERETARO",
     "23 QUINTANA ROO"},
    {"c:\\vnd\\sirv24\\SINALOA.li2", "sinaloa.li2", "SINALOA",
     "24 SAN LUIS POTOSI"},
    {"c:\\vnd\\sirv24\\SLP.li2", "slp.li2", "SAN LUIS POTOSI", "25 SINALOA"},
    {"c:\\vnd\\sirv24\\SONORA.li2", "sonora.li2", "SONORA", "26 SONORA"},
    {"c:\\vnd\\sirv24\\TABASCO.li2", "tabasco.li2", "TABASCO", "27 TABASCO"},
    {"c:\\vnd\\sirv24\\TAMAULIP.li2", "tamaulip.li2", "TAMAULIPAS",
     "28 TAMAULIPAS"},
    {"c:\\vnd\\sirv24\\TLAXCALA.li2", "tlaxcala.li2", "TLAXCALA",
     "29 TLAXCALA"},
    {"c:\\vnd\\sirv24\\VERACRUZ.li2", "veracruz.li2", "VERACRUZ",
     "30 VERACRUZ"},
    {"c:\\vnd\\sirv24\\YUCATAN.li2", "yucatan.li2", "YUCATANL", "31 YUCATAN"},
    {"c:\\vnd\\sirv24\\ZACATECA.li2", "zacateca.li2", "ZACATECAS",
     "32 ZACATECAS"},
    {"c:\\vnd\\sirv24\\OBSERVAT.li2", "observat.li2", "(OBSERVATORIOS)",
     "33 OBSERVATORIOS"},
};

// "c:\vnd\sirv24\Aguascal.li2" -> "Aguascal": from the 15th character up to the
// first ".".
std::string StateNameFromListPath(const std::string& list_path);

enum class ListStatus { kOk, kMissing, kWrongMagic };

// Walks a state list: a missing list gives kMissing; with check_magic a first
// line other than the magic gives kWrongMagic; line 2 is dropped; `on_open`
// (may be empty) runs once the list is accepted; each further line is
// upper-cased and the text before its first comma (empty without a comma) goes
// to `step`. The step runs at least once. I/O errors throw.
ListStatus WalkStateList(
    const std::string& list_path, bool check_magic,
    const std::function<void()>& on_open,
    const std::function<void(const std::string& station_path)>& step);

// Station path of a list line: upper-cased, cut before the first comma.
std::string StationPathFromListLine(std::string_view line);
// The same into *path, whose storage is kept across the lines of a list.
void StationPathFromListLine(std::string_view line, std::string* path);

// Walks "c:\vnd\sirv24\cc1.txt": for each line, R (from its 19th character) and
// the running count. A missing list throws platform::IoError.
void WalkRestoreList(const std::function<void(const std::string& relative_path,
                                              int count)>& step);

// Trunc(count / total * 100).
int ProgressPercent(int count, int total);

}  // namespace sirvela::stationdb

#endif  // SIRVELA_STATIONDB_CORE_STATE_LISTS_H_
