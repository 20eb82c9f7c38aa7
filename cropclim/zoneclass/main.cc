/*
 * Hands the command line to the batch runner for TForm1 and returns its result as the exit status.
 */
#include "cropclim/zoneclass/zoneclass_form.h"

int main(int argc, char** argv) {
  namespace cc = sirvela::cropclim::zoneclass;
  return sirvela::stationdb::RunBatchProgram<cc::TForm1>(
      argc, argv, cc::ZoneClassTitle(), cc::kZoneClassHelpFile);
}
