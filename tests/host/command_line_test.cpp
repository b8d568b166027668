// How tovakomf answers what is typed: help, version, refused options and
// arguments, and the settings an option-switch text gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_runner.h"

namespace tovak::test {
namespace {

// Every command the help list must name and give its own help for.
const std::vector<std::string> kCommandNames = {"info", "settings", "switches", "import", "export", "inspect", "help"};

TEST(CommandLineTest, VersionPrintsTheVersionOfTheBuild) {
  const HostRun run = RunHost({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "tovakomf 0.3.11.0\n");
  EXPECT_EQ(run.err, "");
}

// Help must be the same whether asked as "help NAME" or "NAME --help", and "--help" must equal
// "help".
TEST(CommandLineTest, EveryCommandHasHelpBothWaysAndTheListNamesThemAll) {
  const HostRun list = RunHost({"--help"});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.err, "");
  EXPECT_EQ(RunHost({"help"}).out, list.out);
  for (const std::string& name : kCommandNames) {
    SCOPED_TRACE(name);
    // Each command is listed at the start of a line after two spaces, so a name found only inside
    // other text does not count.
    EXPECT_NE(list.out.find("\n  " + name), std::string::npos);
    const HostRun asked = RunHost({"help", name});
    const HostRun flagged = RunHost({name, "--help"});
    EXPECT_EQ(asked.exitCode, 0);
    EXPECT_EQ(flagged.exitCode, 0);
    // rfind from position 0 matches only at the start, so this asks that the help begin with the
    // usage line.
    EXPECT_EQ(asked.out.rfind("Usage: tovakomf " + name, 0), 0u) << asked.out;
    EXPECT_EQ(flagged.out, asked.out);
    EXPECT_EQ(asked.err + flagged.err, "");
  }
  const HostRun exportHelp = RunHost({"help", "export"});
  // --embed belongs to export alone; the info help must not mention it.
  EXPECT_NE(exportHelp.out.find("--embed"), std::string::npos);
  EXPECT_EQ(RunHost({"help", "info"}).out.find("--embed"), std::string::npos);
}

// Every misuse exits with 2, writes nothing to standard output, and names the fault on standard
// error with a pointer to the relevant help.
TEST(CommandLineTest, UsageErrorsExitWithTwoAndSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Cases cover an option given to a command it does not apply to (even --version and --library
  // once a command is named), a wrong count of arguments, an empty file name, an option with its
  // value missing, unknown options and commands, and no command at all.
  const Case cases[] = {
      {{"info", "--embed"}, "tovakomf: option --embed does not apply to info (see tovakomf help info)\n"},
      {{"settings", "--switches", "-Silent"},
       "tovakomf: option --switches does not apply to settings (see tovakomf help settings)\n"},
      {{"import", "a.omf", "b.adl", "--silent"},
       "tovakomf: option --silent does not apply to import (see tovakomf help import)\n"},
      {{"switches", "-Silent", "--wav"},
       "tovakomf: option --wav does not apply to switches (see tovakomf help switches)\n"},
      {{"--library", TOVAK_LIBRARY_PATH, "inspect", "a.adl"},
       "tovakomf: option --library does not apply to inspect (see tovakomf help inspect)\n"},
      {{"export", "a.adl", "b.omf", "--json"}, "tovakomf: option --json does not apply to export (see tovakomf help export)\n"},
      {{"--version", "info"}, "tovakomf: option --version does not apply to info (see tovakomf help info)\n"},
      {{"info", "extra"}, "tovakomf: info takes no arguments (see tovakomf help info)\n"},
      {{"import", "a.omf"}, "tovakomf: import takes IN.omf OUT.adl (see tovakomf help import)\n"},
      {{"inspect", ""}, "tovakomf: an empty file name was given to inspect (see tovakomf help inspect)\n"},
      {{"export", "--library"}, "tovakomf: --library needs a value (see tovakomf --help)\n"},
      {{"info", "--bogus"}, "tovakomf: unknown option --bogus (see tovakomf --help)\n"},
      {{"frobnicate"}, "tovakomf: unknown command frobnicate (see tovakomf --help)\n"},
      {{"help", "frobnicate"}, "tovakomf: unknown command frobnicate (see tovakomf --help)\n"},
      {{}, "tovakomf: no command given (see tovakomf --help)\n"},
  };
  for (const Case& c : cases) {
    const HostRun run = RunHost(c.args);
    SCOPED_TRACE(c.err);
    // Exit code 2 sets usage errors apart from exit 1, which the other tests expect when the
    // settings dialog is cancelled or an export fails.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

TEST(CommandLineTest, SwitchesPrintTheSettingsTheyGive) {
  struct Case {
    std::string text;
    std::string out;
    std::string err;
  };
  // What an empty switch text prints, and what unknown switches leave unchanged.
  const std::string defaults =
      "media:            external media files\n"
      "audio format:     AIFF\n"
      "bit depth:        kept as in each source\n"
      "edit resolution:  audio sample\n"
      "OMF version:      2\n"
      "silent:           no\n";
  // The second case sets every field away from its default; the fourth shows a space inside
  // "-Embed Audio" does not split it, and each unknown switch is warned about once and ignored.
  const Case cases[] = {
      {"", defaults, ""},
      {"-EmbedAudio -AudioWAV -BitDepthTo24bit -Silent",
       "media:            embedded in the OMF file\n"
       "audio format:     WAVE\n"
       "bit depth:        24-bit\n"
       "edit resolution:  audio sample\n"
       "OMF version:      2\n"
       "silent:           yes\n",
       ""},
      // The first of two contradicting switches wins, in any letter case.
      {"-embedaudio -ExternalAudio -VideoEditResolution -OMFVersion1 -BitDepthTo16bit",
       "media:            embedded in the OMF file\n"
       "audio format:     AIFF\n"
       "bit depth:        16-bit\n"
       "edit resolution:  video frame\n"
       "OMF version:      1\n"
       "silent:           no\n",
       ""},
      {"-Embed Audio -Silentx", defaults,
       "tovakomf: warning: unknown option switch \"-Embed Audio\" ignored\n"
       "tovakomf: warning: unknown option switch \"-Silentx\" ignored\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The whole switch text goes in as a single argument, spaces and all.
    const HostRun run = RunHost({"switches", c.text});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

// RunHost sets TOVAK_UI to "noninteractive", so the dialog cancels by itself and the command must
// report that as failure, exit code 1.
TEST(CommandLineTest, CancelledSettingsDialogIsAFailure) {
  const HostRun run = RunHost({"settings"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "tovakomf: the settings dialog was cancelled; nothing was changed\n");
}

}  // namespace
}  // namespace tovak::test
