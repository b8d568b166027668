// URLs that name media files: the ADL's "URL:file://localhost/..." form and
// the "file://" URLs of OMF network locators.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace tovak {

// Looks a volume label up; true with its mount point when found.
using VolumeLookup = std::function<bool(const std::string& label, std::string& mountPoint)>;

// "URL:file://localhost" + the absolute path with exactly one slash between
// them; backslashes of a Windows path become slashes. '%', '"' and control
// bytes are percent-escaped so the URL stays one quoted ADL word and reads
// back unchanged.
std::string PathToAdlUrl(std::string_view path);

// Reads an ADL URL back into a path. "URL:file://localhost/VOL/rest" gives
// the mount point of the volume labelled VOL followed by "/rest" when
// `lookup` finds it, otherwise "/VOL/rest"; "C:/..." keeps its drive letter;
// a bare drive root gets "Audio File" appended. Percent escapes are decoded.
// Texts of other forms lose only a leading "URL:file:".
std::string AdlUrlToPath(std::string_view url, const VolumeLookup& lookup);
// Same, looking labels up among the machine's volumes.
std::string AdlUrlToPath(std::string_view url);

// A "file:" URL for a path ("file:///home/a/x.wav", "file:///C:/Media/a.wav"),
// percent-escaping bytes that may not stand in a URL.
std::string PathToFileUrl(std::string_view path);

// Decodes a "file:" URL of a network locator into a path: escapes such as
// %3A decoded, "localhost" dropped, "file:///C:/x" kept as "C:/x", another
// host as "//host/x". False (path untouched) when the text is not a file URL.
bool FileUrlToPath(std::string_view url, std::string& path);

// Decodes %XX escapes; a '%' not followed by two hex digits stays as it is.
std::string PercentDecode(std::string_view text);

}  // namespace tovak
