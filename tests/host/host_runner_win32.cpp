// Runs tovakomf.exe with CreateProcessW: arguments quoted as the C runtime
// splits them again, a wide environment block, both output streams read
// through pipes of their own.
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <thread>

#include "host_runner.h"

namespace tovak::test {

namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(count), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), count);
  return wide;
}

// One argument as the C runtime's splitting gives it back: in quotes, a
// quote escaped, and backslashes doubled only where a quote follows them.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

// The test's environment with the runner's settings on top; names compare
// without regard to case, as Windows compares them.
std::wstring EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& settings) {
  std::vector<std::wstring> entries;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* e = block; *e; e += wcslen(e) + 1) {
      const std::wstring entry = e;
      const std::wstring name = Upper(entry.substr(0, entry.find(L'=', 1)));
      bool replaced = name == L"TOVAKOMF_LIBRARY";
      for (const auto& setting : settings) replaced = replaced || Upper(Wide(setting.first)) == name;
      if (!replaced) entries.push_back(entry);
    }
    FreeEnvironmentStringsW(block);
  }
  for (const auto& setting : settings) entries.push_back(Wide(setting.first + "=" + setting.second));
  std::wstring block;
  for (const std::wstring& entry : entries) block += entry + L'\0';
  return block + L'\0';
}

// The executable a shell would start for a bare name: the first folder of
// PATH holding it, with ".exe" added.
std::wstring FoundThroughPath(const std::string& name, const std::vector<std::pair<std::string, std::string>>& settings) {
  std::string path;
  for (const auto& setting : settings)
    if (Upper(Wide(setting.first)) == L"PATH") path = setting.second;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find(';', start), path.size());
    const std::wstring candidate = Wide(path.substr(start, end - start) + "\\" + name + ".exe");
    const DWORD attributes = GetFileAttributesW(candidate.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return candidate;
    start = end + 1;
  }
  return Wide(name);
}

void Drain(HANDLE pipe, std::string* sink) {
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) sink->append(buffer, got);
}

}  // namespace

HostRun RunHost(const std::vector<std::string>& args, const HostRunOptions& options) {
  HostRun run;
  std::vector<std::pair<std::string, std::string>> settings = {{"TOVAK_UI", "noninteractive"}, {"LC_ALL", "C"}};
  settings.insert(settings.end(), options.environment.begin(), options.environment.end());
  const std::wstring program =
      options.throughPath ? FoundThroughPath(options.executable, settings) : Wide(options.executable);
  std::wstring commandLine = Quoted(program);
  for (const std::string& argument : args) commandLine += L" " + Quoted(Wide(argument));
  std::wstring environment = EnvironmentBlock(settings);

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE outRead, outWrite, errRead, errWrite;
  if (!CreatePipe(&outRead, &outWrite, &inherit, 0)) return run;
  if (!CreatePipe(&errRead, &errWrite, &inherit, 0)) {
    CloseHandle(outRead);
    CloseHandle(outWrite);
    return run;
  }
  // Only the child's ends are inherited.
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  PROCESS_INFORMATION process{};
  const std::wstring folder = Wide(options.workingFolder);
  const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(),
                                      folder.empty() ? nullptr : folder.c_str(), &startup, &process);
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  if (started) {
    // Both streams are drained together, so that neither fills its pipe and
    // stalls the program while the other is read.
    std::thread errors(Drain, errRead, &run.err);
    Drain(outRead, &run.out);
    errors.join();
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code)) run.exitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(outRead);
  CloseHandle(errRead);
  return run;
}

}  // namespace tovak::test
