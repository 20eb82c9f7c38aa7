#include "stationdb/core/batch_frame.h"
#include "stationdb/derivecols/derivecols_form.h"

int main(int argc, char** argv) {
  namespace sd = sirvela::stationdb;
  return sd::RunBatchProgram<sd::TForm1>(argc, argv, sd::kDeriveColsTitle, "");
}
