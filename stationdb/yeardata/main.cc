/*
 * Starts the yeardata program by handing its form to the shared runner.
 */
#include "stationdb/yeardata/yeardata_form.h"

int main(int argc, char** argv) {
  namespace sd = sirvela::stationdb::yeardata;
  return sirvela::stationdb::RunBatchProgram<sd::TForm1>(
      argc, argv, sd::YearDataTitle(), sd::kYearDataHelpFile);
}
