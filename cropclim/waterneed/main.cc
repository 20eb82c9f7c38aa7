#include "cropclim/waterneed/waterneed_form.h"

int main(int argc, char** argv) {
  namespace cc = sirvela::cropclim;
  return cc::RunCropTool<cc::TForm1>(argc, argv, cc::WaterNeedTitle());
}
