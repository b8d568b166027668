// Names read from files come in whatever code page the writing program used
// (older Mac files carry Mac Roman). Before they are shown, or put into JSON,
// bytes that are not part of valid UTF-8 are made visible as escapes.
#pragma once
#include <string>
#include <string_view>

namespace tovak {

// The text with every byte that does not belong to a well-formed UTF-8
// sequence written as "\xNN" (two upper-case hex digits), and every
// control character below 0x20 likewise; a backslash stays as it is.
// Valid text comes back unchanged.
std::string EscapeInvalidUtf8(std::string_view text);

}  // namespace tovak
