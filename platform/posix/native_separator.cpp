#include "platform/paths.h"

namespace tovak {

const char kNativeSeparator = '/';

}  // namespace tovak
