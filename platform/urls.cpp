#include "platform/urls.h"

#include "platform/paths.h"
#include "platform/volumes.h"

namespace tovak {

namespace {

constexpr std::string_view kAdlPrefix = "URL:file:";
constexpr std::string_view kLocalhost = "//localhost/";

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "C:" at the start, followed by a separator or nothing.
bool StartsWithDrive(std::string_view path) {
  return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':' &&
         (path.size() == 2 || path[2] == '/' || path[2] == '\\');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes two uppercase hex digits, so '%' (0x25) becomes "%25".
void AppendEscaped(std::string& out, unsigned char c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += '%';
  out += kDigits[c >> 4];
  out += kDigits[c & 15];
}

bool WindowsIsNative() { return kNativeSeparator == '\\'; }

// Windows paths turn their backslashes into URL slashes; elsewhere a
// backslash is part of a name and stays.
std::string WithUrlSlashes(std::string_view path) {
  std::string text(path);
  // A drive letter or a leading double backslash marks a Windows path even on other systems.
  const bool windowsPath = WindowsIsNative() || StartsWithDrive(text) || text.rfind("\\\\", 0) == 0;
  if (windowsPath) {
    for (char& c : text) {
      if (c == '\\') c = '/';
    }
  }
  return text;
}

// A path read from a URL, with the system's own separators.
std::string WithNativeSeparators(std::string path) {
  if (WindowsIsNative()) {
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
  }
  return path;
}

}  // namespace

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A '%' not followed by two hex digits is copied as it stands, so "%4G" and a trailing "%4"
    // stay unchanged.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string PathToAdlUrl(std::string_view path) {
  std::string text = WithUrlSlashes(path);
  size_t start = 0;
  while (start < text.size() && text[start] == '/') ++start;
  std::string url = "URL:file://localhost/";
  for (size_t i = start; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Only control characters, DEL, '%' and '"' are escaped; spaces and other bytes stay as they
    // are.
    if (c < 0x20 || c == 0x7F || c == '%' || c == '"')
      AppendEscaped(url, c);
    else
      url += static_cast<char>(c);
  }
  return url;
}

std::string AdlUrlToPath(std::string_view url, const VolumeLookup& lookup) {
  if (url.substr(0, kAdlPrefix.size()) == kAdlPrefix) url.remove_prefix(kAdlPrefix.size());
  // Text without the localhost form is returned as it is, with any "URL:file:" prefix removed.
  if (url.substr(0, kLocalhost.size()) != kLocalhost) return std::string(url);
  url.remove_prefix(kLocalhost.size());

  // Split before decoding so an escaped slash stays inside its name.
  const size_t slash = url.find('/');
  const std::string volume = PercentDecode(url.substr(0, slash));
  const std::string rest = slash == std::string_view::npos ? std::string() : PercentDecode(url.substr(slash));

  std::string path;
  std::string mountPoint;
  // A two-character segment ending in ':' is a drive and is kept as the path's start:
  // ".../C:/Media/a.wav" gives "C:/Media/a.wav" before separators change.
  if (volume.size() == 2 && volume[1] == ':') {
    path = volume + rest;
  } else if (!volume.empty() && lookup && lookup(volume, mountPoint)) {
    while (!mountPoint.empty() && (mountPoint.back() == '/' || mountPoint.back() == '\\')) mountPoint.pop_back();
    path = mountPoint + (rest.empty() ? std::string("/") : rest);
  } else if (WindowsIsNative()) {
    // No drive carries that label: the rest stays rooted, on the current drive.
    path = slash == std::string_view::npos ? volume : rest;
  } else {
    // On other systems an unknown label becomes the first folder under the root: label "Media" and
    // rest "/a.wav" give "/Media/a.wav".
    path = "/" + volume + rest;
  }
  path = WithNativeSeparators(std::move(path));
  // "C:\" becomes "C:\Audio File".
  if (path.size() == 3 && path[1] == ':') path += "Audio File";  // a bare drive root
  return path;
}

std::string AdlUrlToPath(std::string_view url) {
  std::vector<VolumeInfo> volumes;
  bool listed = false;
  // Volumes are listed only when a label actually needs looking up, and at most once per call.
  return AdlUrlToPath(url, [&](const std::string& label, std::string& mountPoint) {
    if (!listed) {
      volumes = ListVolumes();
      listed = true;
    }
    return FindVolumeByLabel(volumes, label, mountPoint);
  });
}

std::string PathToFileUrl(std::string_view path) {
  std::string text = WithUrlSlashes(path);
  std::string url;
  size_t start = 0;
  if (text.rfind("//", 0) == 0) {
    url = "file:";  // a network share keeps its host: file://server/share
  } else {
    url = "file:///";
    while (start < text.size() && text[start] == '/') ++start;
  }
  for (size_t i = start; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       std::string_view("-._~/:@!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos;
    if (plain)
      url += static_cast<char>(c);
    else
      AppendEscaped(url, c);
  }
  return url;
}

bool FileUrlToPath(std::string_view url, std::string& path) {
  constexpr std::string_view kScheme = "file:";
  // The scheme is matched without regard to case, so "FILE:" is accepted too.
  if (url.size() < kScheme.size() || !EqualsIgnoringCase(url.substr(0, kScheme.size()), kScheme)) return false;
  url.remove_prefix(kScheme.size());

  std::string result;
  if (url.substr(0, 2) == "//") {
    url.remove_prefix(2);
    const size_t slash = url.find('/');
    const std::string host = PercentDecode(url.substr(0, slash));
    const std::string rest = slash == std::string_view::npos ? std::string() : PercentDecode(url.substr(slash));
    // An empty host or localhost leaves just the path, a drive-like host starts the path, and any
    // other host becomes a network share "//host/...".
    if (host.empty() || EqualsIgnoringCase(host, "localhost"))
      result = rest;
    else if (StartsWithDrive(host))
      result = host + rest;  // file://C:/x
    else
      result = "//" + host + rest;
  } else {
    result = PercentDecode(url);
  }
  // "/C:/Media/a.wav" is a Windows drive path and stays one.
  if (result.size() >= 3 && result[0] == '/' && StartsWithDrive(std::string_view(result).substr(1)))
    result.erase(0, 1);
  // An empty result is a failure, and the output path is then left untouched.
  if (result.empty()) return false;
  path = WithNativeSeparators(std::move(result));
  return true;
}

}  // namespace tovak
