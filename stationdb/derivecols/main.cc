/*
 * Starts the derivecols form through the shared batch frame, with an empty help file path.
 */
#include "stationdb/derivecols/derivecols_form.h"
#include "stationdb/frame/batch_frame.h"

int main(int argc, char** argv) {
  namespace sd = sirvela::stationdb::derivecols;
  return sirvela::stationdb::RunBatchProgram<sd::TForm1>(
      argc, argv, sd::kDeriveColsTitle, "");
}
