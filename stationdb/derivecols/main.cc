#include "stationdb/core/batch_frame.h"
#include "stationdb/derivecols/derivecols_form.h"

int main(int argc, char** argv) {
  namespace sd = sirvela::stationdb::derivecols;
  return sirvela::stationdb::RunBatchProgram<sd::TForm1>(
      argc, argv, sd::kDeriveColsTitle, "");
}
