/*
 * Passes the process arguments, title and help file to the shared batch runner.
 */
#include "stationdb/monthrows/monthrows_form.h"

int main(int argc, char** argv) {
  namespace sd = sirvela::stationdb::monthrows;
  return sirvela::stationdb::RunBatchProgram<sd::TForm1>(
      argc, argv, sd::MonthRowsTitle(), sd::kMonthRowsHelpFile);
}
