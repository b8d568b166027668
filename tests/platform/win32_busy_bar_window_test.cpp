// The "gs_nonprogressbar" window: its class, its messages, its timer and the
// blocks it paints, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/busy_bar.h"
#include "platform/win32/busy_bar_window.h"
#include "platform/win32/visual_theme.h"

namespace tovak {
namespace {

// A bar 200 by 16 pixels drawn plainly (the window style asks for it, so the
// timer and the paint both place blocks without a theme) has its blocks in {2, 2, 198, 14}:
// blocks 9 wide ((12 * 3) / 4), 21 across (196 / 9), 11 apart (9 + 2). The
// leading block starts at 2 + ((21 * (steps - 1)) / 100) * 11.
constexpr int kWidth = 200;
constexpr int kHeight = 16;

class BarWindow {
 public:
  explicit BarWindow(DWORD style = WS_POPUP | kBusyBarPlainStyle)
      : window_(CreateWindowExW(0, L"gs_nonprogressbar", L"", style, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr,
                                nullptr)) {}
  ~BarWindow() {
    if (window_) DestroyWindow(window_);
  }
  HWND get() const { return window_; }

  LRESULT Send(UINT message, WPARAM wParam = 0) { return SendMessageW(window_, message, wParam, 0); }
  void Tick(int times) {
    for (int i = 0; i < times; ++i) Send(WM_TIMER, kBusyBarTimerId);
  }

 private:
  HWND window_;
};

// What one paint put on the bar's middle row.
class Picture {
 public:
  Picture(HWND bar, ThemeLibrary* themes) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    if (themes)
      PaintBusyBarWindow(bar, dc, nullptr, *themes);
    else
      SendMessageW(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pixels_.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
  COLORREF At(int x, int y) const { return pixels_[static_cast<size_t>(y * kWidth + x)]; }

  // The spans [left, right) of the middle row in the highlight colour.
  std::vector<std::pair<int, int>> Blocks() const {
    std::vector<std::pair<int, int>> spans;
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    for (int x = 0; x < kWidth; ++x) {
      if (At(x, kHeight / 2) != highlight) continue;
      if (!spans.empty() && spans.back().second == x)
        spans.back().second = x + 1;
      else
        spans.push_back({x, x + 1});
    }
    return spans;
  }

 private:
  std::vector<COLORREF> pixels_;
};

using Spans = std::vector<std::pair<int, int>>;

TEST(Win32BusyBarWindow, ClassIsRegisteredWhileTheModuleIsLoaded) {
  EXPECT_TRUE(IsBusyBarWindowClassRegistered());
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"gs_nonprogressbar", &info));
  EXPECT_EQ(info.style & (CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW), UINT{CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW});
  EXPECT_EQ(info.cbClsExtra, 0);
  EXPECT_EQ(info.cbWndExtra, 0);
  EXPECT_EQ(info.hbrBackground, nullptr);
  EXPECT_EQ(info.hCursor, nullptr);
  EXPECT_EQ(info.hIcon, nullptr);
}

TEST(Win32BusyBarWindow, AnswersItsMessages) {
  BarWindow bar;
  ASSERT_NE(bar.get(), nullptr);
  EXPECT_EQ(bar.Send(kBusyBarGetInterval), 15);
  EXPECT_EQ(bar.Send(kBusyBarGetBlockCount), 5);
  EXPECT_EQ(bar.Send(kBusyBarSetInterval, 40), 1);
  EXPECT_EQ(bar.Send(kBusyBarGetInterval), 40);
  struct {
    WPARAM count;
    LRESULT result;
    LRESULT after;
  } const cases[] = {{0, 0, 5}, {21, 0, 5}, {20, 1, 20}, {1, 1, 1}, {1000, 0, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(bar.Send(kBusyBarSetBlockCount, c.count), c.result) << c.count;
    EXPECT_EQ(bar.Send(kBusyBarGetBlockCount), c.after) << c.count;
  }
}

TEST(Win32BusyBarWindow, PaintsBlocksWhereTheTicksPutThem) {
  ThemeLibrary noTheme(L"TovakNoSuchThemeLibrary.dll");
  struct {
    int ticks;
    WPARAM blocks;
    Spans expected;
  } const cases[] = {
      {0, 5, {}},                          // no tick yet: nothing shows
      {1, 5, {{2, 11}}},                   // lead at the left edge
      {10, 5, {{2, 11}, {13, 22}}},        // (21 * 9) / 100 = 1 step on
      {10, 1, {{13, 22}}},                 // one block: the lead only
      {100, 5, {{178, 187}, {189, 198}}},  // lead at 222, past the bar; 189 and 178 show
      {205, 5, {}},                        // lead at 464: the run is off the bar
      {207, 5, {{2, 11}}},                 // the 206th tick restarted the run
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ticks);
    BarWindow bar;
    ASSERT_NE(bar.get(), nullptr);
    bar.Send(kBusyBarSetInterval, 0x7FFFFFFF);  // only the test ticks
    bar.Send(kBusyBarSetBlockCount, c.blocks);
    bar.Tick(c.ticks);
    const Picture picture(bar.get(), &noTheme);
    EXPECT_EQ(picture.Blocks(), c.expected);
  }
}

// Without the theme library the bar is the button face inside a sunken edge
// of one pixel, with highlight-coloured blocks.
TEST(Win32BusyBarWindow, DrawsPlainlyWithoutTheThemeLibrary) {
  ThemeLibrary noTheme(L"TovakNoSuchThemeLibrary.dll");
  EXPECT_FALSE(noTheme.IsAppThemed());
  BarWindow bar(WS_POPUP);
  ASSERT_NE(bar.get(), nullptr);
  EXPECT_EQ(noTheme.OpenThemeData(bar.get(), L"Progress"), nullptr);
  SIZE size{};
  EXPECT_TRUE(FAILED(noTheme.GetThemePartMinimumSize(nullptr, nullptr, kThemeProgressChunkPart, 1, size)));

  bar.Send(kBusyBarSetInterval, 0x7FFFFFFF);
  bar.Tick(1);
  const Picture picture(bar.get(), &noTheme);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  EXPECT_EQ(picture.At(0, 8), shadow);            // left edge
  EXPECT_EQ(picture.At(50, 0), shadow);           // top edge
  EXPECT_EQ(picture.At(kWidth - 1, 8), light);    // right edge
  EXPECT_EQ(picture.At(50, kHeight - 1), light);  // bottom edge
  EXPECT_EQ(picture.At(1, 8), face);              // the 2-pixel margin
  EXPECT_EQ(picture.At(5, 1), face);
  EXPECT_EQ(picture.At(5, 2), highlight);  // the block covers the bar's height
  EXPECT_EQ(picture.At(5, 13), highlight);
  EXPECT_EQ(picture.At(5, 14), face);
  EXPECT_EQ(picture.At(11, 8), face);
}

// The window style bit 0x8000 asks for plain drawing whatever the theme is.
TEST(Win32BusyBarWindow, PlainStyleBitDrawsPlainlyThroughTheWindow) {
  BarWindow bar;
  ASSERT_NE(bar.get(), nullptr);
  bar.Send(kBusyBarSetInterval, 0x7FFFFFFF);
  bar.Tick(10);
  EXPECT_EQ(Picture(bar.get(), nullptr).Blocks(), (Spans{{2, 11}, {13, 22}}));
}

TEST(Win32BusyBarWindow, DisablingClearsTheBarAndEnablingStartsFromTheLeft) {
  ThemeLibrary noTheme(L"TovakNoSuchThemeLibrary.dll");
  BarWindow bar;
  ASSERT_NE(bar.get(), nullptr);
  bar.Send(kBusyBarSetInterval, 0x7FFFFFFF);
  bar.Tick(50);
  EXPECT_FALSE(Picture(bar.get(), &noTheme).Blocks().empty());
  EnableWindow(bar.get(), FALSE);
  EXPECT_TRUE(Picture(bar.get(), &noTheme).Blocks().empty());
  EnableWindow(bar.get(), TRUE);
  bar.Send(kBusyBarSetInterval, 0x7FFFFFFF);
  bar.Tick(1);
  EXPECT_EQ(Picture(bar.get(), &noTheme).Blocks(), (Spans{{2, 11}}));
}

// The window timer moves the blocks when this thread dispatches messages.
TEST(Win32BusyBarWindow, TimerMovesTheBlocks) {
  ThemeLibrary noTheme(L"TovakNoSuchThemeLibrary.dll");
  BarWindow bar;
  ASSERT_NE(bar.get(), nullptr);
  std::vector<Spans> seen;
  for (int round = 0; round < 400 && seen.size() < 3; ++round) {
    MSG message{};
    while (PeekMessageW(&message, bar.get(), 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    const Spans blocks = Picture(bar.get(), &noTheme).Blocks();
    if (!blocks.empty() && (seen.empty() || seen.back() != blocks)) seen.push_back(blocks);
    Sleep(10);
  }
  EXPECT_GE(seen.size(), 3u);
}

}  // namespace
}  // namespace tovak
