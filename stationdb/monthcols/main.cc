/*
 * Starts the monthly column export by passing its form and texts to RunBatchProgram.
 */
#include "stationdb/monthcols/monthcols_form.h"

int main(int argc, char** argv) {
  namespace sd = sirvela::stationdb::monthcols;
  return sirvela::stationdb::RunBatchProgram<sd::TForm1>(
      argc, argv, sd::MonthColsTitle(), sd::kMonthColsHelpFile);
}
