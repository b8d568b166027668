// The converters take the host's callbacks through the model's own function
// types; they must stay exactly the types the host header declares.
#include <type_traits>

#include "model/host_access.h"
#include "plugin/tovakomf_host.h"

namespace tovak {
static_assert(std::is_same_v<CurrentSourceFn, TovakCurrentSourceFn>);
static_assert(std::is_same_v<SourceLengthFn, TovakSourceLengthFn>);
static_assert(std::is_same_v<SourceFormatFn, TovakSourceFormatFn>);
static_assert(std::is_same_v<ReadAudioFn, TovakReadAudioFn>);
}  // namespace tovak
