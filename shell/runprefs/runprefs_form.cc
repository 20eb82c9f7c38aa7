/*
 * Carries the run configuration between its file and the window that edits it. The constructor
 * lays out the controls, fills the six check lists and connects the handlers; FormCreate then
 * loads the saved file, or defaults with random checks when there is none. Leaving a text box or
 * pressing the end button runs EMesiExit, which reads the boxes into the held values, checks them
 * and the lists, and writes the file only if no error was found and MaySaveOverRecord agrees.
 * Leaving a list only makes sure that it has a checked item.
 */
#include "shell/runprefs/runprefs_form.h"

#include "platform/convert.h"
#include "platform/files.h"
#include "shell/common/dialog_kit.h"
#include "stationdb/core/text.h"
#include "stationdb/core/variables.h"

namespace sirvela::shell::runprefs {
namespace {

namespace sd = stationdb;

// The position in the table is what gets saved: the item at index k - 1 belongs to entry k of the
// flag array, and the number in the text is only for the reader. Moving or inserting an item would
// make the flags of existing files select something else.
constexpr const char* kRendiItems[] = {
    "01 = Estaci\242n",
    "02 = CULTIVO",
    "03 = DJ1",
    "04 = DIA JULIANO INICIAL",
    "05 = DIA JULIANO FINAL",
    "06 = TEMPERATTURA MAXIMA",
    "07 = TEMPERATURA MINIMA",
    "08 = RADIACION GLOBAL cal*cm^-2*dia^-1",
    "09 = RADIACION TEORICA EXTRATERRESTRE cal*cm^-2*dia^-1",
    "10 = TEMPERATURA MEDIA",
    "11 = FOTO-TEMPERATURA=TEMP. DIURNA",
    "12 = Bo = Vel. prod. biom. bruta (cult. cerr/dias cub. "
    ")(Kg*ha-1*dia-1)",
    "13 = Bc = Vel. prod. biom. bruta (cult. cerr/dias "
    "desp.)(Kg*ha-1*dia-1)",
    "14 = Ac = Rad. fotosint. activa en un dia despejado "
    "(cal*cm-2*dia-1)",
    "15 = Ct = COEFICIENTE DE RESPIRACION",
    "16 = F = FRACCION DEL DIA EN QUE EL CIELO ESTA CUBIERTO",
    "17 = PM = fotosintesis maxima Kg CH2O *ha-1*h-1",
    "18 = L = Coeficiente de velocidad maxima de  crecimiento",
    "19 = BGM = Velocidad de produccion de biomasa bruta (Kg*ha-1*dia-1)",
    "20 = IAF = INDICE DE AREA FOLIAR",
    "21 = BIOMASA NETA Kg*ha^-1",
    "22 = BIOMASA NETA ACUMULADA Kg*ha^-1",
    "23 = RENDIMIENTO Ton*ha^-1"};

constexpr const char* kIsnhItems[] = {
    "01 = Estaci\242n",
    "02 = CULTIVO",
    "03 = SUELO",
    "04 = DIA JULIANO",
    "05 = PRECIPITACION EFECTIVA (mm)",
    "06 = EVAPOTRANSPIRACION POTENCIAL (mm)",
    "07 = KC = COEFICIENTE DEL CULTIVO",
    "08 = NH = NECESIDAD HIDRICA (mm)",
    "09 = BH = BALANCE HIDRICO (mm)",
    "10 = RS = RESERVA DE HUNEDAD (mm)",
    "11 = EXCESOS DE HUMEDAD",
    "12 = DEFICIT DE HUMEDAD",
    "13 = ISNH =INDICE DE SATISFACCION DE LAS NEC. HIDR. DE CULTIVO",
    "14 = ISNH TOTAL EN EL CICLO DEL CULTIVO"};

constexpr const char* kRiegoItems[] = {
    "01 = Estaci\242n",
    "02 = CULTIVO",
    "03 = SUELO",
    "04 = DIA JULIANO",
    "05 = PRECIPITACION EFECTIVA (mm)",
    "06 = EVAPOTRANSPIRACION POTENCIAL (mm)",
    "07 = KC = COEFICIENTE DEL CULTIVO",
    "08 = P  = FRACCION EN QUE EL SUELO PUEDE DEJARSE SECAR",
    "09 = WF = BALANCE HIDRICO",
    "10 = HA*D*(1-P); HA=HUMEDAD APROVECHABLE DEL SUELO, D=PROFUNDIDAD",
    "11 = HA*D",
    "12 = MES,DIA,LAMINA,Y LAMINA TOTAL"};

constexpr const char* kAridezItems[] = {
    "01 = TEMP. MED.",
    "02 = PRECIPITACION (PPT) TOTAL",
    "03 = IL =FACTOR DE PLUVIOSIDAD DE LANG= P/T",
    "04 = IM =INDICE DE ARIDES DE MARTONE =P/(T+10)",
    "05 = IDR=INDICE TERMOPLUVIOMETRICO DE DANTIN-REVENGA=100*T/P",
    "06 = IE = INDICE DE EMBERG(1932)",
    "07 = IY = INDICE DE MEYER = P/d",
    "08 = ICVP= INDICE DE PATERSON (1956)"};

// Items 22 to 25 are captioned in another order than the batch order's
// entries 22 to 25; flag k still selects batch entry k.
constexpr const char* kEstadosItems[] = {"01 AGUASCALIENTES",
                                         "02 BAJA CALIFORNIA NORTE",
                                         "03 BAJA CALIFORNIA SUR",
                                         "04 CAMPECHE",
                                         "05 COAHUILA",
                                         "06 COLIMA",
                                         "07 CHIAPAS",
                                         "08 CHIHUAHUA",
                                         "09 DISTRITO FEDERAL",
                                         "10 DURANGO",
                                         "11 GUANAJUATO",
                                         "12 GUERRERO",
                                         "13 HIDALGO",
                                         "14 JALISCO",
                                         "15 MEXICO (ESTADO DE)",
                                         "16 MICHOACAN",
                                         "17 MORELOS",
                                         "18 NAYARIT",
                                         "19 NUEVO LEON",
                                         "20 OAXACA",
                                         "21 PUEBLA",
                                         "22 QUERETARO",
                                         "23 QUINTANA ROO",
                                         "24 SAN LUIS POTOSI",
                                         "25 SINALOA",
                                         "26 SONORA",
                                         "27 TABASCO",
                                         "28 TAMAULIPAS",
                                         "29 TLAXCALA",
                                         "30 VERACRUZ",
                                         "31 YUCATAN",
                                         "32 ZACATECAS",
                                         "33 OBSERVATORIOS"};

template <size_t N>
std::vector<std::string> Items(const char* const (&items)[N]) {
  return std::vector<std::string>(items, items + N);
}

std::vector<std::string> VariableItems() {
  std::vector<std::string> items;
  // Captions are read from entry 1 on, and the two digits are made apart to keep the leading zero:
  // k = 7 gives "07", k = 49 gives "49".
  for (int k = 1; k <= 49; ++k)
    items.push_back(sd::IntText(k / 10, 1) + sd::IntText(k % 10, 1) + " = " +
                    std::string(sd::kVariableCaptions[k]));
  return items;
}

void ShowMessage(const std::string& text) {
  ui::Application::Instance().ShowMessage(text);
}

// Checks the items from held flags (index 1..count), 1 meaning checked.
void LoadFlags(ui::CheckListBox& list, const int* flags) {
  // The caller passes the address of entry 1, so item i takes flag i + 1 and entry 0 is left out.
  // The item count sets the length of the loop, so the list must be filled first and the array
  // must reach at least that far.
  for (size_t i = 0; i < list.Items.size(); ++i)
    list.SetChecked(static_cast<int>(i), sd::FlagSet(flags[i]));
}

void StoreFlags(const ui::CheckListBox& list, int* flags) {
  for (size_t i = 0; i < list.Items.size(); ++i)
    flags[i] = list.IsChecked(static_cast<int>(i)) ? 1 : 0;
}

}  // namespace

std::string RunPrefsTitle() {
  return ":.: Configurar Sirvela 2.4.0.3 (" + DialogBuildStamp() + "  )";
}

// The order must match the blocks table below, since one index is used for both. The two numbers
// are the items CheckList checks in an empty list, counted from 1; CLBAridez has just 8 items, so
// its second one is 8 and not 11.
TForm1::TForm1()
    : list_checks_{{&CLBVar1, 6, 11},  {&CLBRendi, 6, 11},
                   {&CLBIsnh, 6, 11},  {&CLBRiego, 6, 11},
                   {&CLBAridez, 6, 8}, {&CLBEstados, 6, 16}} {
  Width = 960;
  Height = 590;
  Border = ui::BorderStyle::kToolWindow;
  NeedsDisplay = true;
  BackColor = ui::clSkyBlue;

  // "Del Mes Inicial              al   Mes Final": each month's box stands
  // after its own words.
  LMeses.Caption = "Del Mes Inicial";
  LMeses.SetBounds(10, 12, 125, 22);
  EMesi.SetBounds(140, 10, 40, 26);
  LMesFinal.Caption = "al   Mes Final";
  LMesFinal.SetBounds(190, 12, 115, 22);
  EMesf.SetBounds(310, 10, 40, 26);
  EMesi.MaxLength = EMesf.MaxLength = 2;
  Lcfal.Caption = "Caracter para dato faltante:";
  Lcfal.SetBounds(370, 12, 225, 22);
  Ecfal.SetBounds(600, 10, 30, 26);
  Ecfal.MaxLength = 1;
  Lcsep.Caption = "Caracter Separador : ";
  Lcsep.SetBounds(650, 12, 180, 22);
  Ecsep.SetBounds(835, 10, 30, 26);
  Ecsep.MaxLength = 1;
  LPaus.Caption = "Pausa(segundos)";
  LPaus.SetBounds(10, 46, 140, 22);
  EPaus.SetBounds(155, 44, 50, 26);
  EPaus.MaxLength = 2;
  CBEditar.Caption = "Editar resultados";
  CBEditar.SetBounds(225, 44, 170, 26);
  BTo2To2.Caption = "Seleccionar todos";
  BTo2To2.SetBounds(400, 44, 180, 26);
  BTerminar.Caption = "Guardar y &Terminar";
  BTerminar.SetBounds(760, 44, 180, 26);

  struct Block {
    ui::Label* label;
    const char* caption;
    ui::CheckListBox* list;
    ui::Button* all;
    ui::Button* invert;
  };
  Block blocks[] = {
      {&LVar1, "Variables principales", &CLBVar1, &BTo2Var1, &BInvVar1},
      {&LRendi, "Variables para Rendimiento de Cultivos", &CLBRendi, &BTo2Rendi,
       &BInvRendi},
      {&LIsnh, "Variables para ISNH", &CLBIsnh, &BTo2Isnh, &BInvIsnh},
      {&LRiego, "Variables para Calendario de Riego", &CLBRiego, &BTo2Riego,
       &BInvRiego},
      {&LAridez, "Variables para Indice de Aridez", &CLBAridez, &BTo2Aridez,
       &BInvAridez},
      {&LEstados, "Seleccionar Estados", &CLBEstados, &BTo2Estados,
       &BInvEstados}};
  for (int i = 0; i < 6; ++i) {
    Block& b = blocks[i];
    // Three columns and two rows: i = 4 is column 1, row 1, so x = 325 and y = 330.
    int x = 10 + (i % 3) * 315, y = 80 + (i / 3) * 250;
    b.label->Caption = b.caption;
    b.label->SetBounds(x, y, 300, 22);
    b.list->SetBounds(x, y + 24, 300, 180);
    b.all->Caption = "Seleccionar todos";
    b.all->SetBounds(x, y + 210, 145, 26);
    b.invert->Caption = "Invertir Seleccion";
    b.invert->SetBounds(x + 155, y + 210, 145, 26);
    // The handlers outlive the local blocks table, so they capture a copy of the list pointer and
    // not b. They read the item count at the click, so the lists may be filled further down.
    ui::CheckListBox* list = b.list;
    b.all->OnClick = [list] {
      for (size_t k = 0; k < list->Items.size(); ++k)
        list->SetChecked(static_cast<int>(k), true);
    };
    b.invert->OnClick = [list] {
      for (size_t k = 0; k < list->Items.size(); ++k)
        list->SetChecked(static_cast<int>(k),
                         !list->IsChecked(static_cast<int>(k)));
    };
    ListCheck check = list_checks_[i];
    list->OnExit = [this, check] {
      CheckList(*check.list, check.first_item, check.second_item);
    };
  }
  // The items have to be in place before FormCreate runs, because loading flags and drawing random
  // checks both loop over Items.size().
  CLBVar1.SetItems(VariableItems());
  CLBRendi.SetItems(Items(kRendiItems));
  CLBIsnh.SetItems(Items(kIsnhItems));
  CLBRiego.SetItems(Items(kRiegoItems));
  CLBAridez.SetItems(Items(kAridezItems));
  CLBEstados.SetItems(Items(kEstadosItems));

  BTo2To2.OnClick = [this] {
    for (ListCheck& c : list_checks_)
      for (size_t k = 0; k < c.list->Items.size(); ++k)
        c.list->SetChecked(static_cast<int>(k), true);
  };
  for (ui::Edit* e : {&EMesi, &EMesf, &Ecfal, &Ecsep, &EPaus})
    e->OnExit = [this] { EMesiExit(); };
  BTerminar.OnClick = [this] { BTerminarClick(); };
  OnClick = [this] { FormClick(); };
  OnCreate = [this] { FormCreate(); };
}

void TForm1::FormCreate() {
  Caption = RunPrefsTitle();
  if (platform::FileExists(sd::kRunConfigPath)) {
    // A read error skips the rest of the start-up: the form stays empty.
    config_unread_ = true;
    sd::RunConfiguration c = sd::ReadRunConfiguration();
    // Reached only if the read returned. After a throw the flag stays true, and EMesiExit passes
    // it to MaySaveOverRecord before any write.
    config_unread_ = false;
    missing_char = c.missing_char;
    separator_char = c.separator_char;
    first_month = static_cast<std::uint8_t>(c.first_month);
    last_month = static_cast<std::uint8_t>(c.last_month);
    LoadFlags(CLBVar1, &c.variables[1]);
    LoadFlags(CLBRendi, &c.yield_flags[1]);
    LoadFlags(CLBIsnh, &c.water_flags[1]);
    LoadFlags(CLBRiego, &c.irrigation_flags[1]);
    LoadFlags(CLBAridez, &c.aridity_flags[1]);
    CBEditar.SetChecked(sd::FlagSet(c.open_results));
    LoadFlags(CLBEstados, &c.states[1]);
    pause_seconds = c.pause_seconds;
  } else {
    sd::RunConfiguration defaults;
    missing_char = defaults.missing_char;
    separator_char = defaults.separator_char;
    first_month = static_cast<std::uint8_t>(defaults.first_month);
    last_month = static_cast<std::uint8_t>(defaults.last_month);
    CBEditar.SetChecked(true);
    pause_seconds = defaults.pause_seconds;
    Randomize();
    // One draw for each item in list_checks_ order, ahead of PickFormColour; the test's fixed
    // draws rely on that order. A draw of 76 checks the item, 75 leaves it clear. A list that ends
    // up with no check stays so until CheckList runs.
    for (ListCheck& c : list_checks_)
      for (size_t k = 0; k < c.list->Items.size(); ++k)
        c.list->SetChecked(static_cast<int>(k), Random(100) > 75);
  }
  Ecfal.Text = missing_char;
  Ecsep.Text = separator_char;
  EMesi.Text = sd::IntText(first_month);
  EMesf.Text = sd::IntText(last_month);
  EPaus.Text = sd::IntText(pause_seconds);
  PickFormColour(*this);
}

void TForm1::FormClick() { PickFormColour(*this); }

void TForm1::CheckList(ui::CheckListBox& list, int first_item,
                       int second_item) {
  for (size_t k = 0; k < list.Items.size(); ++k)
    if (list.IsChecked(static_cast<int>(k))) return;
  ShowMessage("ERROR:DEBERA SELECCIONAR AL MENOS UNA VARIABLE");
  // Items are counted from 1 but SetChecked counts from 0: for CLBAridez, 6 and 8 become indices 5
  // and 7. Both numbers must exist in the list.
  list.SetChecked(first_item - 1, true);
  list.SetChecked(second_item - 1, true);
}

// Goes through all the checks instead of stopping at the first error, so one exit can show several
// messages. A reset changes only the text in the box, not the held value, so the method returns
// without writing and the reset counts from the next exit on.
void TForm1::EMesiExit() {
  bool error = false;
  int first_pos = 0, last_pos = 0, pause_pos = 0;
  // The position stays 0 for a valid number; "x" or an empty box makes it nonzero and leads to
  // Error1.
  first_month =
      static_cast<std::uint8_t>(platform::ValInt(EMesi.Text, &first_pos));
  last_month =
      static_cast<std::uint8_t>(platform::ValInt(EMesf.Text, &last_pos));
  pause_seconds = platform::ValInt(EPaus.Text, &pause_pos);
  // What the user types as the two characters is kept, as users expect.
  missing_char = Ecfal.Text;
  separator_char = Ecsep.Text;

  if (first_pos != 0 || last_pos != 0 || pause_pos != 0) {
    ShowMessage(
        "Error1. N\xFA"
        "mero no v\xE1"
        "lido. Favor de introducir un valor correcto");
    if (first_pos != 0) EMesi.Text = '1';
    if (last_pos != 0) EMesf.Text = "12";
    error = true;
  }
  // Equal months pass, so 5 to 5 is a window of one month. The resets have conditions of their
  // own: 0 and 8 become 1 and 12, while 2 and 13 both stay for the user to correct.
  if (first_month == 0 || first_month > last_month || last_month > 12) {
    ShowMessage("Error2. Valor fuera de rango");
    if (first_month == 0 || first_month > last_month) EMesi.Text = '1';
    if (last_month < 12) EMesf.Text = "12";
    error = true;
  }
  // Still compares the typed values, not the reset texts: 9 and 3 bring Error2, which puts 1 and
  // 12 in the boxes, and then this message as well.
  if (first_month > last_month) {
    ShowMessage("Error3. Mes Inicial debe ser menor que Mes-Final");
    EMesi.Text = '1';
    error = true;
  }
  if (pause_seconds > 100000 || pause_seconds < 5) {
    ShowMessage("Error4. En el rango de pausa (5 a 10000 segundos)");
    EPaus.Text = "63";
    error = true;
  }
  // An empty list does not count as an error: CheckList gives it its two fixed items and the save
  // goes on with them.
  for (ListCheck& c : list_checks_)
    CheckList(*c.list, c.first_item, c.second_item);

  if (error) {
    ShowMessage("Algun error");
    return;
  }
  // The flag goes in by pointer so that a Yes can clear it: the question then does not come back
  // at the next exit.
  if (!MaySaveOverRecord(&config_unread_, sd::kRunConfigPath)) return;
  // Built afresh from the form, not from the record read in FormCreate. A field added to
  // RunConfiguration has to be carried over in both methods, otherwise a save loses the value that
  // was loaded.
  sd::RunConfiguration c;
  c.missing_char = missing_char;
  c.separator_char = separator_char;
  c.first_month = first_month;
  c.last_month = last_month;
  StoreFlags(CLBVar1, &c.variables[1]);
  StoreFlags(CLBRendi, &c.yield_flags[1]);
  StoreFlags(CLBIsnh, &c.water_flags[1]);
  StoreFlags(CLBRiego, &c.irrigation_flags[1]);
  StoreFlags(CLBAridez, &c.aridity_flags[1]);
  c.open_results = CBEditar.Checked() ? 1 : 0;
  StoreFlags(CLBEstados, &c.states[1]);
  c.pause_seconds = pause_seconds;
  sd::WriteRunConfiguration(c);
}

void TForm1::BTerminarClick() {
  // Must come first, since Halt does not return here: the tests catch it as HaltRequested. The
  // program ends also when a check failed or the user answered No, and the file then stays as it
  // was.
  EMesiExit();
  ui::Application::Instance().Halt(0);
}

}  // namespace sirvela::shell::runprefs
