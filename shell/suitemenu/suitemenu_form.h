#ifndef SIRVELA_SHELL_SUITEMENU_SUITEMENU_FORM_H_
#define SIRVELA_SHELL_SUITEMENU_SUITEMENU_FORM_H_

// The suite's main menu: starts every tool of the installation, opens the
// result pages, help documents and web links, and closes when the stop file
// appears.

#include <array>
#include <string>

#include "platform/ui/application.h"

namespace sirvela::shell::suitemenu {

namespace ui = platform::ui;

inline constexpr char kStopFile[] = "c:\\vnd\\sirv24\\salir.txt";
inline constexpr char kSitesFile[] = "c:\\vnd\\sirv24\\sites.txt";
// Stop-file poll interval when the run configuration is missing.
inline constexpr int kDefaultPollMs = 10000;
// Links used when "sites.txt" is missing: the installation's own documents.
inline constexpr std::array<const char*, 4> kDefaultLinks = {
    "c:\\vnd\\sirv24\\index.htm",   // latest version
    "c:\\vnd\\sirv24\\index.htm",   // other programs
    "c:\\vnd\\sirv24\\index.htm",   // product web page
    "c:\\vnd\\sirv24\\instal.htm",  // update download
};

class TForm1 : public ui::Form {
 public:
  TForm1();

  ui::Label Lconta1{this, "Lconta1"};
  ui::Label Lmensa2{this, "Lmensa2"};
  ui::Timer Timer1;
  // Watches the openers of the pages opened from the menu while they run: a
  // page whose opener fails, however late, gets its box.
  ui::Timer OpenerTimer;
  ui::MainMenu MainMenu1;

  ui::MenuItem Archivo1{"Archivo1", "&Archivo"};
  ui::MenuItem Configurar1{"Configurar1", "&Configurar"};
  ui::MenuItem NuevoCultivo1{"NuevoCultivo1", "&Nuevo Cultivo"};
  ui::MenuItem NuevoSuelo1{"NuevoSuelo1", "N&uevo Suelo"};
  ui::MenuItem EditaCultivo1{"EditaCultivo1", "&Edita_Cultivo"};
  ui::MenuItem EditaSuelo1{"EditaSuelo1", "E&dita_Suelo"};
  ui::MenuItem Salir1{"Salir1", "&Salir"};

  ui::MenuItem Sirvela1{"Sirvela1", "&Sirvela"};
  ui::MenuItem ExportaAnual1{"ExportaAnual1", "&Exporta_Anual"};
  ui::MenuItem ExportMensualesHil1{"ExportMensualesHil1",
                                   "Exporta_Mensuales_&Hil"};
  ui::MenuItem ExportaPromMens1{"ExportaPromMens1", "Exporta_Prom_&Mens"};
  ui::MenuItem ExportaMensualesCol1{"ExportaMensualesCol1",
                                    "Exporta_Mensuales_&Col"};
  ui::MenuItem Reporte1{"Reporte1", "&Reporte"};
  ui::MenuItem Vandro1{"Vandro1", "&Vandro"};
  ui::MenuItem CalendariodeRiego1{"CalendariodeRiego1", "Ca&lendario de Riego"};
  ui::MenuItem ISNHdecultivos1{"ISNHdecultivos1", "&ISNH de cultivos"};
  ui::MenuItem IndicedeAridez1{"IndicedeAridez1", "I&ndice de Aridez"};
  ui::MenuItem Rendimientodecultivos1{"Rendimientodecultivos1",
                                      "Ren&dimiento de cultivos"};
  ui::MenuItem PeriododeCrecimiento1{"PeriododeCrecimiento1",
                                     "&Periodo de Crecimiento"};
  ui::MenuItem EficienciaTermica1{"EficienciaTermica1",
                                  "E&ficiencia Termica y Hfr"};
  ui::MenuItem Papadakis1{"Papadakis1", "Papada&kis"};
  ui::MenuItem todos1{"todos1", "&Todos"};
  ui::MenuItem Datosoriginales1{"Datosoriginales1", "Dat&os_originales"};
  ui::MenuItem CambioClimatico1{"CambioClimatico1", "Ca&mbio_Climatico"};
  ui::MenuItem EstimaVariables1{"EstimaVariables1", "E&stima_Variables"};

  ui::MenuItem Resultados1{"Resultados1", "&Resultados"};
  ui::MenuItem PoreEtados1{"PoreEtados1", "&Por_Estados"};
  ui::MenuItem PorEstacion1{"PorEstacion1", "Por_&Estacion"};

  ui::MenuItem Ayuda1{"Ayuda1", "A&yuda"};
  ui::MenuItem Ultimaversion1{"Ultimaversion1", "&Ultima_version"};
  ui::MenuItem OtrosProgramas1{"OtrosProgramas1", "&Otros_Programas"};
  ui::MenuItem PaginaWeb1{"PaginaWeb1", "&Pagina Web"};
  ui::MenuItem Sugerencias1{"Sugerencias1", "&Sugerencias"};
  ui::MenuItem ComoInstalar1{"ComoInstalar1", "&Como Instalar?"};
  ui::MenuItem AyudaenHtm1{"AyudaenHtm1", "&Ayuda en Htm"};
  ui::MenuItem AyudaenChm1{"AyudaenChm1", "Ayuda en C&hm"};

  // Link 1 (latest version) to link 4 (update download) at [0] to [3].
  std::array<std::string, 4> Links;

  void FormCreate();
  void Timer1Timer();
  void Salir1Click();
  void OpenerTimerTimer();

 private:
  // Opens a page or link; a failure known at once gets its box now, a later
  // one from OpenerTimer.
  void OpenPage(const std::string& page);
  void ReadLinks();
  void ReadPollInterval();
  void EnableItems();
};

}  // namespace sirvela::shell::suitemenu

#endif  // SIRVELA_SHELL_SUITEMENU_SUITEMENU_FORM_H_
