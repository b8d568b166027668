#include "omf/toolkit/omf_toolkit.h"
#include "plugin/conversion_steps.h"

namespace tovak {

std::string OmfStatusText(int32_t status) {
  if (status == kStatusConverterMissing) return "Writing OMF files is not available in this build of TovakOMF.";
  return omfsGetErrorString(status);
}

}  // namespace tovak
