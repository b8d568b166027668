// The built library as a host sees it: loaded by the system's loader, driven
// through the slot table only.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "host/host_runner.h"
#include "plugin/tovakomf_host.h"
#include "support/system_calls.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

// Runs a shell command and gathers its standard output in 512-byte reads. An empty string means
// popen failed or the command printed nothing. A line longer than the buffer arrives in pieces,
// but appending them keeps the text whole.
std::string RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  std::array<char, 512> buffer;
  while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  pclose(pipe);
  return output;
}

// The library is loaded once for the whole suite, so every test shares the same plug-in object and
// whatever state earlier tests left in it.
class PluginLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Dialogs must never wait for a person during the tests.
    TestSetEnvironment("TOVAK_UI", "noninteractive");
    handle = TestLoadLibrary(TOVAK_LIBRARY_PATH);
    ASSERT_NE(handle, nullptr) << TestLibraryError();
    // The exported symbol "plugin" is the slot table object itself and not a function, so its
    // address is cast directly to the interface type.
    plugin = static_cast<TovakPluginInterface*>(TestLibrarySymbol(handle, "plugin"));
    ASSERT_NE(plugin, nullptr);
  }
  static void TearDownTestSuite() {
    if (handle) TestUnloadLibrary(handle);
    handle = nullptr;
  }
  static inline void* handle = nullptr;
  static inline TovakPluginInterface* plugin = nullptr;
};

int32_t CurrentSource() { return -1; }
uint64_t SourceLength(uint32_t) { return 0; }
int32_t SourceFormat(uint32_t, uint32_t*, uint32_t*, uint32_t, uint32_t) { return 0; }
uint32_t ReadAudio(void*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                   uint32_t*) {
  return 0;
}

TEST_F(PluginLibraryTest, EverySlotAnswersAsTheHostExpects) {
  EXPECT_EQ(plugin->GetPluginKind(), 7u);
  EXPECT_STREQ(plugin->GetShortName(), "OMF");
  EXPECT_STREQ(plugin->GetShortName2(), "OMF");
  EXPECT_STREQ(plugin->GetVersionString(), "0.3.11.0");
  EXPECT_STREQ(plugin->GetCompanyName(), "Ferrowin Ltd");
  EXPECT_TRUE(plugin->QueryCapability1());
  EXPECT_TRUE(plugin->QueryCapability2());
  EXPECT_TRUE(plugin->SetAdlPath("/tmp/x.adl"));

  uint32_t status = 99;
  const TovakExportSettingsBlock* block = plugin->ShowExportSettings(nullptr, &status);
  EXPECT_EQ(status, 3u);  // nobody to answer: cancelled
  ASSERT_NE(block, nullptr);
  const uint8_t initial[20] = {20, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(block, initial, 20), 0);

  // Both setters must echo their argument back unchanged, including a negative value and a large
  // one.
  for (int32_t value : {0, -7, 123456}) {
    EXPECT_EQ(plugin->SetHostValue11(value), value);
    EXPECT_EQ(plugin->SetHostValue12(value), value);
  }
  EXPECT_EQ(plugin->SetCurrentSourceCallback(CurrentSource), CurrentSource);
  EXPECT_EQ(plugin->SetReadAudioCallback(ReadAudio), ReadAudio);
  EXPECT_EQ(plugin->SetSourceLengthCallback(SourceLength), SourceLength);
  EXPECT_EQ(plugin->SetSourceFormatCallback(SourceFormat), SourceFormat);
  // A null callback is accepted and echoed back like any other.
  EXPECT_EQ(plugin->SetCurrentSourceCallback(nullptr), nullptr);

  // No import has run: no Source has index 0.
  char buffer[16];
  // status starts at 0, so the later 4 shows that the read wrote it. With no Source at index 0,
  // the read copies nothing and answers 0.
  status = 0;
  EXPECT_EQ(plugin->ReadSourceAudio(buffer, sizeof buffer, 0, 0, 0, 0, 4, 0, &status), 0u);
  EXPECT_EQ(status, 4u);
  uint32_t channels = 0;
  EXPECT_FALSE(plugin->GetSourceFormat(0, &channels, nullptr, nullptr, nullptr, nullptr, nullptr));

  // Neither Cancel nor the other slots started an export, so the poll answers 0.
  EXPECT_EQ(plugin->PollExport(0), 0u);  // nothing running
  plugin->ApplyOptionSwitches("-Silent");
}

TEST_F(PluginLibraryTest, ExportsOnlyThePluginObject) {
  if (std::string(TOVAK_LIBRARY_SYMBOLS_COMMAND).empty())
    GTEST_SKIP() << "no dynamic symbol table on this system: the Windows DLL's export table is checked by "
                    "WindowsModule.ExportsOnlyPluginAndImportsOnlySystemDlls";
  // Each line's last space-separated word is taken as a symbol name, and lines without a space are
  // skipped. The set must then hold exactly "plugin" and nothing else.
  const std::string symbols = RunCommand(std::string(TOVAK_LIBRARY_SYMBOLS_COMMAND " ") + TOVAK_LIBRARY_PATH);
  ASSERT_FALSE(symbols.empty()) << "nm gave no output";
  std::set<std::string> names;
  size_t start = 0;
  while (start < symbols.size()) {
    size_t end = symbols.find('\n', start);
    if (end == std::string::npos) end = symbols.size();
    const std::string line = symbols.substr(start, end - start);
    const size_t space = line.rfind(' ');
    if (space != std::string::npos) names.insert(line.substr(space + 1));
    start = end + 1;
  }
  EXPECT_EQ(names, (std::set<std::string>{"plugin"}));
}

TEST(PluginLibraryFile, RenamedCopyReportsVersionZero) {
  if (std::string(TOVAK_HOST_PATH).empty())
    GTEST_SKIP() << "the host stand-in tovakomf is not built in this build (TOVAK_BUILD_HOST is off)";
  TempDir dir;
  // The copy keeps the library's extension so that the host's loader still accepts it; only the
  // base name changes.
  const auto renamed = dir / ("Other" + std::filesystem::path(TOVAK_LIBRARY_PATH).extension().string());
  std::filesystem::copy_file(TOVAK_LIBRARY_PATH, renamed);
  // Separate processes, so the original library is not loaded beside it.
  const HostRun copy = RunHost({"--library", renamed.string(), "info"});
  EXPECT_NE(copy.out.find("version:        0.0.0.0"), std::string::npos) << copy.out << copy.err;
  const HostRun original = RunHost({"--library", TOVAK_LIBRARY_PATH, "info"});
  EXPECT_NE(original.out.find("version:        0.3.11.0"), std::string::npos) << original.out << original.err;
}

}  // namespace
}  // namespace tovak::test
