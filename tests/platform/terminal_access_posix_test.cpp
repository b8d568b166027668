// The terminal the terminal user interface talks to, on a pseudo-terminal
// that a child process takes as its controlling terminal, and in a child
// that has none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/terminal_access.h"

namespace tovak {
namespace {

// Runs `body` in a child process in a session of its own, which has no
// controlling terminal; the child's exit status (0 when the body's checks held).
template <typename Body>
int InChildWithoutTerminal(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

std::string ReadSome(int fd, const std::string& until) {
  std::string got;
  char buffer[256];
  while (got.find(until) == std::string::npos) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

TEST(TerminalAccess, AsksALineAndTakesKeysWithoutWaiting) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave = ptsname(master);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    close(master);
    // The first terminal a session leader opens becomes its controlling one.
    if (open(slave.c_str(), O_RDWR) < 0) _exit(90);
    int failures = 0;
    {
      TerminalConversation terminal;
      if (!terminal.open()) _exit(91);
      terminal.Say("Name? ");
      std::string line;
      failures += !terminal.ReadLine(line) || line != "Szene 1 \xE2\x80\x93 Ton \xC3\xA4";
    }
    TerminalKeys keys;
    failures += !keys.open();
    failures += !keys.TakePending().empty();  // nothing typed: answers at once
    (void)!write(ready[1], "k", 1);
    std::string typed;
    for (int i = 0; i < 500 && typed.size() < 2; ++i) {
      typed += keys.TakePending();
      usleep(10000);
    }
    failures += typed != "c\x1b";
    keys.Close();
    _exit(failures);
  }
  close(ready[1]);
  EXPECT_NE(ReadSome(master, "Name? ").find("Name? "), std::string::npos);
  const std::string answer = "Szene 1 \xE2\x80\x93 Ton \xC3\xA4\n";
  ASSERT_EQ(write(master, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
  char signal;
  ASSERT_EQ(read(ready[0], &signal, 1), 1);
  ASSERT_EQ(write(master, "c\x1b", 2), 2);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  close(ready[0]);
  close(master);
}

TEST(TerminalAccess, WithoutATerminalNothingOpensAndNothingWaits) {
  const int status = InChildWithoutTerminal([] {
    TerminalConversation terminal;
    std::string line = "kept";
    TerminalKeys keys;
    const bool quiet = !terminal.open() && !terminal.ReadLine(line) && line.empty() && !keys.open() &&
                       keys.TakePending().empty();
    return quiet ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace tovak
