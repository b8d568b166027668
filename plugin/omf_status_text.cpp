/*
 * Gives the user's text for an export status: a fixed sentence for kStatusInternalError, otherwise
 * the toolkit's own error text.
 */
#include "omf/toolkit/omf_toolkit.h"
#include "plugin/conversion_steps.h"
#include "plugin/slot_guard.h"

namespace tovak {

std::string OmfStatusText(int32_t status) {
  if (status == kStatusInternalError) return "An internal error stopped the export.";
  return omfsGetErrorString(status);
}

}  // namespace tovak
