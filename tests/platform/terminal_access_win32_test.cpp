// The console the terminal user interface talks to on Windows: keys and a
// line typed into a console of the test's own, and nothing at all without
// a console.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal_access.h"

namespace tovak {
namespace {

// Puts key presses into the console's input, as typing them would.
void Type(const std::wstring& keys) {
  HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(input, INVALID_HANDLE_VALUE);
  for (wchar_t key : keys) {
    INPUT_RECORD records[2] = {};
    for (int i = 0; i < 2; ++i) {
      records[i].EventType = KEY_EVENT;
      records[i].Event.KeyEvent.bKeyDown = i == 0;
      records[i].Event.KeyEvent.wRepeatCount = 1;
      records[i].Event.KeyEvent.wVirtualKeyCode = key == L'\r' ? VK_RETURN : key == 0x1b ? VK_ESCAPE : 0;
      records[i].Event.KeyEvent.uChar.UnicodeChar = key;
    }
    DWORD written = 0;
    WriteConsoleInputW(input, records, 2, &written);
  }
  CloseHandle(input);
}

TEST(TerminalAccess, WithoutAConsoleNothingOpensAndNothingWaits) {
  FreeConsole();
  TerminalConversation terminal;
  std::string line = "kept";
  EXPECT_FALSE(terminal.open());
  EXPECT_FALSE(terminal.ReadLine(line));
  EXPECT_EQ(line, "");
  TerminalKeys keys;
  EXPECT_FALSE(keys.open());
  EXPECT_EQ(keys.TakePending(), "");
}

TEST(TerminalAccess, TakesKeysWithoutWaitingAndAsksALine) {
  FreeConsole();
  if (!AllocConsole()) GTEST_SKIP() << "no console can be made here";
  {
    TerminalKeys keys;
    ASSERT_TRUE(keys.open());
    EXPECT_EQ(keys.TakePending(), "");  // nothing typed: answers at once
    Type(L"c\x1b");
    EXPECT_EQ(keys.TakePending(), "c\x1b");
    EXPECT_EQ(keys.TakePending(), "");
  }
  TerminalConversation terminal;
  ASSERT_TRUE(terminal.open());
  Type(L"Szene 1 \u2013 Ton \u00e4\r");
  std::string line;
  EXPECT_TRUE(terminal.ReadLine(line));
  EXPECT_EQ(line, "Szene 1 \xE2\x80\x93 Ton \xC3\xA4");
  FreeConsole();
}

}  // namespace
}  // namespace tovak
