/*
 * Starts tovakomf in a forked child with an environment built from the test's own, collects
 * standard output and standard error through two pipes read together with poll, and reports the
 * exit status. The argument and environment arrays are built before fork, so the child only
 * redirects, changes folder and execs; any failure before the child runs leaves exitCode at -1.
 */
#include "host_runner.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

// The process environment, read to copy from and replaced in the child so that execvp's PATH
// search sees the runner's settings.
extern char** environ;

namespace tovak::test {

namespace {

// Drops TOVAKOMF_LIBRARY and every inherited name the settings give, then appends the settings in
// order; TOVAK_UI and LC_ALL come first, the caller's entries after.
std::vector<std::string> ChildEnvironment(const HostRunOptions& options) {
  std::vector<std::pair<std::string, std::string>> settings = {{"TOVAK_UI", "noninteractive"}, {"LC_ALL", "C"}};
  settings.insert(settings.end(), options.environment.begin(), options.environment.end());
  std::vector<std::string> entries;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // An entry with no '=' gives npos to find, so its whole text counts as the name.
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = name == "TOVAKOMF_LIBRARY";
    for (const auto& setting : settings) replaced = replaced || setting.first == name;
    if (!replaced) entries.push_back(entry);
  }
  for (const auto& setting : settings) entries.push_back(setting.first + "=" + setting.second);
  return entries;
}

// The pointers point into the strings, so `texts` must outlive them and not be resized; the
// trailing nullptr ends the array as exec expects.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

HostRun RunHost(const std::vector<std::string>& args, const HostRunOptions& options) {
  HostRun run;
  std::vector<std::string> argv = {options.executable};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = ChildEnvironment(options);
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envPointers = Pointers(env);

  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0) return run;
  if (pipe(errPipe) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return run;
  }
  const pid_t child = fork();
  if (child == 0) {
    // The child's standard output and standard error become the pipes' write ends; the four
    // original descriptors are closed once duplicated.
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    close(outPipe[0]);
    close(outPipe[1]);
    close(errPipe[0]);
    close(errPipe[1]);
    // Exit code 126 reports an unusable working folder, 127 a failed exec.
    if (!options.workingFolder.empty() && chdir(options.workingFolder.c_str()) != 0) _exit(126);
    // The search through PATH reads the process's own environment.
    environ = envPointers.data();
    if (options.throughPath)
      execvp(argvPointers[0], argvPointers.data());
    else
      execv(argvPointers[0], argvPointers.data());
    _exit(127);
  }
  if (child < 0) {
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    return run;
  }
  // The parent must close its write ends, or read would never see end of file when the child
  // exits.
  close(outPipe[1]);
  close(errPipe[1]);
  // Both streams are drained together, so that neither fills its pipe and
  // stalls the program while the other is read.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = 2;
  // poll waits with no timeout; a read of 0 bytes at end of file, or a failed read, closes that
  // stream and the loop ends once both are closed.
  while (open > 0 && poll(fds, 2, -1) > 0) {
    for (int i = 0; i < 2; ++i) {
      // A closed descriptor is set to -1, which poll ignores, and revents then stays 0.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(got));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  if (waitpid(child, &status, 0) == child)
    run.exitCode = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  return run;
}

}  // namespace tovak::test
