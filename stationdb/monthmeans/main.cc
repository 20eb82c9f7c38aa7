/*
 * Starts the monthmeans form through the shared batch frame and returns its exit status.
 */
#include "stationdb/monthmeans/monthmeans_form.h"

int main(int argc, char** argv) {
  namespace sd = sirvela::stationdb::monthmeans;
  return sirvela::stationdb::RunBatchProgram<sd::TForm1>(
      argc, argv, sd::MonthMeansTitle(), sd::kMonthMeansHelpFile);
}
