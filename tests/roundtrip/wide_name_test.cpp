// A media file and a project whose names hold characters outside ASCII (an
// en dash, an umlaut) go through every reader and writer: the audio facts,
// the ADL reader, the OMF export with its locator, the OMF import with its
// media search, and the ADL writer. On Windows such a name exists only in
// UTF-16, so a file opened by its bytes would not be found.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "adl/adl_reader.h"
#include "audio/audio_file_reader.h"
#include "model/project.h"
#include "model/source_list.h"
#include "platform/scripted_user_interface.h"
#include "plugin/omf_plugin.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

namespace fs = std::filesystem;

fs::path PathFromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }


// 1000 frames of 16-bit mono PCM at 48 kHz.
std::string WaveFile() {
  auto put = [](std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  std::string out = "RIFF";
  put(out, 36 + 2000, 4);
  out += "WAVEfmt ";
  put(out, 16, 4);
  put(out, 1, 2);
  put(out, 1, 2);
  put(out, 48000, 4);
  put(out, 96000, 4);
  put(out, 2, 2);
  put(out, 16, 2);
  out += "data";
  put(out, 2000, 4);
  for (uint32_t i = 0; i < 1000; ++i) put(out, i * 37, 2);
  return out;
}

TEST(WideNames, MediaAndProjectNamedOutsideAsciiGoThroughExportAndImport) {
  TempDir dir;
  const fs::path folder = dir.path() / fs::path(u8"Projekt \u00e4");
  ASSERT_TRUE(fs::create_directory(folder));
  const fs::path wav = folder / fs::path(u8"Szene 1 \u2013 Ton \u00e4.wav");
  WriteFileText(wav, WaveFile());
  const std::string wavText = Utf8(wav);
  ASSERT_NE(wavText.find("Szene 1 \xE2\x80\x93 Ton \xC3\xA4.wav"), std::string::npos);

  AudioFileInfo info;
  ASSERT_EQ(ReadAudioFileInfo(wavText.c_str(), info), 0);
  EXPECT_EQ(info.channelCount, 1u);
  EXPECT_EQ(info.frameCount, 1000u);

  const std::string adl = Utf8(folder / fs::path(u8"Szene 1 \u2013 Ton \u00e4.adl"));
  WriteFileText(PathFromUtf8(adl),
                std::string("<ADL>\n<VERSION>\n  (VER_ADL_VERSION)    01.00\n</VERSION>\n<SEQUENCE>\n"
                "  (SEQ_SAMPLE_RATE)    S48000\n  (SEQ_FRAME_RATE)     25\n</SEQUENCE>\n<TRACKLIST>\n"
                "  (Track)               1     \"Ton\"\n</TRACKLIST>\n<SOURCE_INDEX>\n"
                "  (Index)  0001 (F) \"") +
                    "URL:file://localhost" + UrlPathOf(wavText) +
                    "\" _ _ _ _ N\n</SOURCE_INDEX>\n<EVENT_LIST>\n"
                    "  (Entry) 0001 (Cut) I 0001   1     1   00.00.00.00/0000 00.00.01.00/0000 00.00.01.00/0960 _\n"
                    "</EVENT_LIST>\n</ADL>\n");

  // The ADL reader finds the file by its URL and reads its facts.
  {
    Project project;
    InitProject(project);
    SourceList sources;
    ASSERT_EQ(ReadAdl(adl, project, sources), 0);
    const Source* source = FindSource(sources, 1);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(fs::equivalent(PathFromUtf8(source->path), wav)) << source->path;
  }

  auto scripted = std::make_unique<ScriptedUserInterface>();
  ScriptedUserInterface* ui = scripted.get();
  auto previous = SetUserInterface(std::move(scripted));
  auto messages = [&] {
    std::string all;
    for (const auto& m : ui->Messages()) all += "[" + m.caption + "] " + m.text + "\n";
    return all;
  };
  const std::string omf = Utf8(folder / fs::path(u8"Szene 1 \u2013 Ton \u00e4.omf"));
  const std::string back = Utf8(folder / fs::path(u8"zur\u00fcck \u2013 \u00e4.adl"));
  {
    auto plugin = std::make_unique<OmfPlugin>();
    plugin->ApplyOptionSwitches("-Silent -OMFVersion2 -ExternalAudio -AudioWAV -BitDepthTo16bit");
    ASSERT_TRUE(plugin->SetAdlPath(adl.c_str()));
    ASSERT_EQ(plugin->Export(omf.c_str(), nullptr), TOVAK_EXPORT_STARTED) << messages();
    uint32_t polled;
    while ((polled = plugin->PollExport(0)) == TOVAK_POLL_RUNNING) {
    }
    ASSERT_EQ(polled, uint32_t{TOVAK_POLL_IDLE}) << messages();
    EXPECT_TRUE(fs::is_regular_file(PathFromUtf8(omf)));

    ASSERT_TRUE(plugin->SetAdlPath(back.c_str()));
    ASSERT_EQ(plugin->Import(omf.c_str(), nullptr), uint32_t{TOVAK_IMPORT_DONE}) << messages();
    EXPECT_EQ(messages(), "");
  }
  SetUserInterface(std::move(previous));

  // The ADL the import wrote names the same media file.
  Project project;
  InitProject(project);
  SourceList sources;
  ASSERT_EQ(ReadAdl(back, project, sources), 0);
  ASSERT_EQ(sources.sources.size(), 1u);
  EXPECT_TRUE(fs::equivalent(PathFromUtf8(sources.sources[0]->path), wav)) << sources.sources[0]->path;
}

}  // namespace
}  // namespace tovak::test
