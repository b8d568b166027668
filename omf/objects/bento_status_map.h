// The one translation of container outcomes into toolkit status numbers.
#pragma once
#include "omf/container/bento_status.h"
#include "omf/objects/omf_types.h"
#include "omf/objects/omf_write_status.h"

namespace tovak::omf {

// Each container code maps to the toolkit error of the matching name, so readers and writers can
// return container faults through the toolkit's status type.
constexpr omfErr_t OmfStatusOf(BentoStatus status) {
  switch (status.code()) {
    case BentoStatus::kOk: return OM_ERR_NONE;
    case BentoStatus::kOpenFailed: return OM_ERR_OPEN_FAILED;
    case BentoStatus::kNotContainer: return OM_ERR_NOT_CONTAINER;
    case BentoStatus::kBadLabel: return OM_ERR_BAD_LABEL;
    case BentoStatus::kBadToc: return OM_ERR_BAD_TOC;
    case BentoStatus::kReadFailed: return OM_ERR_READ_FAILED;
    case BentoStatus::kTooLarge: return OM_ERR_TOO_LARGE;
    case BentoStatus::kBadValue: return OM_ERR_BAD_VALUE;
    case BentoStatus::kCreateFailed: return OM_ERR_CREATE_FAILED;
    case BentoStatus::kWriteFailed: return OM_ERR_WRITE_FAILED;
    case BentoStatus::kFileTooLarge: return OM_ERR_FILE_TOO_LARGE;
    case BentoStatus::kNotWritable: return OM_ERR_NOT_WRITABLE;
    case BentoStatus::kWrongOrder: return OM_ERR_WRONG_ORDER;
  }
  // A code with no case above is reported as a bad value rather than as success.
  return OM_ERR_BAD_VALUE;
}

}  // namespace tovak::omf
