// The settings dialog as the host meets it: slot 6 of the loaded DLL shows
// the dialog from the DLL's own resources, and the block it returns follows
// the clicks.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/win32/busy_bar_window.h"
#include "plugin/tovakomf_host.h"
#include "win32_window_script.h"

namespace tovak {
namespace {

using test::Click;
using test::Wide;
using test::WindowScript;

// The library opens real windows only when the environment does not ask for
// the non-interactive interface; the variable is read once, at the first
// dialog, so it is cleared before the library is loaded.
class WindowedEnvironment {
 public:
  WindowedEnvironment() {
    const char* value = std::getenv("TOVAK_UI");
    saved_ = value ? value : "";
    _putenv("TOVAK_UI=");
  }
  ~WindowedEnvironment() { _putenv(("TOVAK_UI=" + saved_).c_str()); }

 private:
  std::string saved_;
};

struct Block {
  uint32_t size;
  int external, aiff, bitDepth, videoEditRate;
};

Block Read(const TovakExportSettingsBlock* block) {
  return {block->size, block->external, static_cast<int>(block->aiff), static_cast<int>(block->bitDepth),
          block->videoEditRate};
}

void ExpectBlock(const Block& actual, const Block& expected) {
  EXPECT_EQ(actual.size, expected.size);
  EXPECT_EQ(actual.external, expected.external);
  EXPECT_EQ(actual.aiff, expected.aiff);
  EXPECT_EQ(actual.bitDepth, expected.bitDepth);
  EXPECT_EQ(actual.videoEditRate, expected.videoEditRate);
}

TEST(Win32PluginSettings, SlotSixShowsTheDialogAndReturnsTheBlock) {
  WindowedEnvironment windowed;
  HMODULE library = LoadLibraryW(Wide(TOVAK_LIBRARY_PATH).c_str());
  ASSERT_NE(library, nullptr) << TOVAK_LIBRARY_PATH;
  auto* plugin = reinterpret_cast<TovakPlugin*>(reinterpret_cast<void*>(GetProcAddress(library, TOVAK_PLUGIN_SYMBOL)));
  ASSERT_NE(plugin, nullptr);
  const TovakPluginTable* slots = plugin->table;

  // A switch does not change what the dialog opens with: WAVE stays selected
  // after "-AudioAIFF", and OK then sets WAVE.
  slots->ApplyOptionSwitches(plugin, "-AudioAIFF");
  uint32_t status = 99;
  bool waveShown = false;
  {
    WindowScript script("OMF Export Settings", {[&](HWND dialog) {
                          waveShown = IsDlgButtonChecked(dialog, 211) == BST_CHECKED &&
                                      IsDlgButtonChecked(dialog, 212) == BST_UNCHECKED;
                          Click(GetDlgItem(dialog, IDOK));
                        }});
    const TovakExportSettingsBlock* block = slots->ShowExportSettings(plugin, nullptr, &status);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(status, 0u);
    ExpectBlock(Read(block), {20, 1, 0, 2, 0});
  }
  EXPECT_TRUE(waveShown);

  // Embedded media, video frames, AIFF, 16-bit: every field of the block.
  {
    WindowScript script(
        "OMF Export Settings",
        {[](HWND dialog) { Click(GetDlgItem(dialog, 208)); }, [](HWND dialog) { Click(GetDlgItem(dialog, 210)); },
         [](HWND dialog) { Click(GetDlgItem(dialog, 212)); }, [](HWND dialog) { Click(GetDlgItem(dialog, 213)); },
         [](HWND dialog) { Click(GetDlgItem(dialog, IDOK)); }});
    const TovakExportSettingsBlock* block = slots->ShowExportSettings(plugin, nullptr, &status);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(status, 0u);
    ExpectBlock(Read(block), {20, 0, 1, 0, 1});
  }

  // Cancel after clicks: status 3 and the block as it was.
  {
    WindowScript script("OMF Export Settings", {[](HWND dialog) { Click(GetDlgItem(dialog, 214)); },
                                                [](HWND dialog) { Click(GetDlgItem(dialog, IDCANCEL)); }});
    const TovakExportSettingsBlock* block = slots->ShowExportSettings(plugin, nullptr, &status);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(status, 3u);
    ExpectBlock(Read(block), {20, 0, 1, 0, 1});
  }
  FreeLibrary(library);
  // This program registered the busy bar's class before the DLL came; the
  // DLL leaves it alone when it goes.
  EXPECT_TRUE(IsBusyBarWindowClassRegistered());
}

}  // namespace
}  // namespace tovak
