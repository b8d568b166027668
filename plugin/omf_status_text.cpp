#include "plugin/conversion_steps.h"

namespace tovak {

std::string OmfStatusText(int32_t status) {
  if (status == kStatusConverterMissing) return "Writing OMF files is not available in this build of TovakOMF.";
  return "OMF status " + std::to_string(status);
}

}  // namespace tovak
