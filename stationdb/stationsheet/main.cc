/*
 * Runs the station sheet form as a batch program under its title and help file.
 */
#include "stationdb/stationsheet/stationsheet_form.h"

int main(int argc, char** argv) {
  namespace sd = sirvela::stationdb::stationsheet;
  return sirvela::stationdb::RunBatchProgram<sd::TForm1>(
      argc, argv, sd::StationSheetTitle(), sd::kStationSheetHelpFile);
}
