/*
 * Exercises SourceList. BuildFromEvents assigns shared sources to a project's clips, AddSourceFile
 * registers files whether or not they can be read, and FindSourceForEvent matches events by path,
 * falling back to index, with a channel check. WaitForHostSource polls a host callback for a new
 * current-source number. The host is scripted through the globals hostAnswers and hostCalls, which
 * each use must reset before calling. Other tests cover the mapping from index to host number,
 * volume lookup by label, and how ClearSources resets a list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/project.h"
#include "model/host_access.h"
#include "model/source_list.h"
#include "support/test_support.h"

namespace tovak {
namespace {

// A clip that points at a file by path, with a fixed length of 100 and an optional time reference.
Event ExternalClip(uint16_t track, const std::string& path, uint64_t timeReference = 0) {
  Event event;
  event.track = track;
  event.sourcePath = path;
  event.fileInfo.timeReference = timeReference;
  event.length = 100;
  return event;
}

// Every embedded clip shares the same path, so embedded sources can only be told apart by mediaId.
Event EmbeddedClip(uint16_t track, std::array<uint32_t, 4> mediaId) {
  Event event = ExternalClip(track, "/media/show.omf");
  event.embedded = 1;
  event.mediaId = mediaId;
  return event;
}

// The clips are visited track by track. Track 0's one.wav gets 0 and two.wav gets 1. Track 1's
// one.wav reuses 0 despite its different time reference, and ONE.wav gets 2 because paths are
// compared with case. Embedded media {1,2,3,7} gets 3 and {1,2,3,8} gets 4, and track 3's copy of
// the first reuses 3, so five sources result.
TEST(SourceListTest, BuildFromEventsSharesSourcesByFileOrEmbeddedTrack) {
  Project project;
  InitProject(project);
  std::vector<Event> clips = {
      ExternalClip(0, "/a/one.wav", 480), ExternalClip(0, "/a/two.wav"),  ExternalClip(1, "/a/one.wav", 999),
      ExternalClip(1, "/a/ONE.wav"),      EmbeddedClip(2, {1, 2, 3, 7}), EmbeddedClip(2, {1, 2, 3, 8}),
      EmbeddedClip(3, {1, 2, 3, 7}),
  };
  for (Event& clip : clips) AddEvent(project, clip);
  SourceList list;
  EXPECT_EQ(BuildFromEvents(list, project), 0);

  // Tracks in order, events in track order: the index of each clip.
  std::vector<uint32_t> indexes;
  for (const auto& track : project.tracks)
    for (const auto& event : track->events) indexes.push_back(event->sourceIndex);
  EXPECT_EQ(indexes, (std::vector<uint32_t>{0, 1, 0, 2, 3, 4, 3}));
  ASSERT_EQ(CountSources(list), 5u);
  EXPECT_EQ(list.nextIndex, 5u);
  const Source& first = *FindSource(list, 0);
  EXPECT_EQ(first.path, "/a/one.wav");
  // A shared source keeps the time reference of the clip that created it (480, not 999). No file
  // was read, so channelCount stays 0.
  EXPECT_EQ(first.timeReference, 480u);  // from the clip that made it
  EXPECT_EQ(first.channelCount, 0u);
  EXPECT_EQ(FindSource(list, 3)->embedded, 1u);
  EXPECT_EQ(FindSource(list, 4)->mediaId, (std::array<uint32_t, 4>{1, 2, 3, 8}));
  EXPECT_EQ(FindSource(list, 5), nullptr);

  // ClearSources also resets nextIndex to 0 and lastHostSource to -2.
  ClearSources(list);
  EXPECT_EQ(CountSources(list), 0u);
  EXPECT_EQ(list.nextIndex, 0u);
  EXPECT_EQ(list.lastHostSource, -2);
  ResetProject(project);
}

TEST(SourceListTest, AddSourceFileKeepsSourcesItCannotRead) {
  test::TempDir dir;
  // A 16-bit stereo WAV header with an empty data chunk.
  const std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0,
                                    0,   0,   1,   0,   2,  0, 0x80, 0xBB, 0, 0, 0, 0xEE, 2, 0, 4, 0, 16, 0,
                                    'd', 'a', 't', 'a', 0, 0, 0, 0};
  const std::string stereo = (dir / "stereo.wav").string();
  test::WriteFileBytes(stereo, wav);

  SourceList list;
  // A bare file name returns 0 yet adds no Source.
  EXPECT_EQ(AddSourceFile(list, "bare.wav", 1), 0);
  EXPECT_EQ(CountSources(list), 0u);

  // A missing file returns 2 but is still kept, with one channel and the time reference it was
  // given. The readable stereo file gets two channels, and its time reference defaults to 0.
  EXPECT_EQ(AddSourceFile(list, (dir / "missing.wav").string(), 2, 4800), 2);
  EXPECT_EQ(AddSourceFile(list, stereo, 3), 0);
  EXPECT_EQ(AddSourceFile(list, stereo, 4, 96000), 0);
  ASSERT_EQ(CountSources(list), 3u);
  const Source& missing = *FindSource(list, 2);
  EXPECT_EQ(missing.channelCount, 1u);
  EXPECT_EQ(missing.timeReference, 4800u);
  EXPECT_EQ(FindSource(list, 3)->channelCount, 2u);
  EXPECT_EQ(FindSource(list, 3)->timeReference, 0u);
  EXPECT_EQ(FindSource(list, 4)->timeReference, 96000u);
  EXPECT_EQ(FindSource(list, 4)->firstChannel, 0u);
}

// The cases show that a known path wins over sourceIndex (mono.wav with index 2 finds 1). An
// unknown path does not fall back to the index. An empty path uses sourceIndex. The channel must
// be below channelCount, except that a count of 0 accepts channel 0.
TEST(SourceListTest, FindSourceForEventMatchesMediaAndChannel) {
  SourceList list;
  auto add = [&list](uint32_t index, const std::string& path, uint32_t channels) {
    auto source = std::make_unique<Source>();
    source->index = index;
    source->path = path;
    source->channelCount = channels;
    list.sources.push_back(std::move(source));
  };
  add(1, "/a/mono.wav", 1);
  add(2, "/a/stereo.wav", 2);
  add(3, "/a/unknown.wav", 0);

  struct Case {
    const char* path;
    uint32_t sourceIndex;
    uint32_t channel;
    int expected;  // index of the Source found, -1 for none
  };
  const Case cases[] = {
      {"/a/stereo.wav", 0, 0, 2}, {"/a/stereo.wav", 0, 1, 2}, {"/a/stereo.wav", 0, 2, -1},
      {"/a/mono.wav", 2, 0, 1},   {"/a/mono.wav", 0, 1, -1},  {"", 2, 1, 2},
      {"", 1, 1, -1},             {"/a/unknown.wav", 0, 0, 3}, {"/a/other.wav", 1, 0, -1},
  };
  for (const auto& c : cases) {
    Event event = ExternalClip(0, c.path);
    event.sourceIndex = c.sourceIndex;
    event.sourceChannel = c.channel;
    const Source* found = FindSourceForEvent(list, event);
    SCOPED_TRACE(std::string(c.path) + " channel " + std::to_string(c.channel));
    if (c.expected < 0) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->index, static_cast<uint32_t>(c.expected));
    }
  }
}

// The host's answers to currentSourceFn, in order.
std::vector<int32_t> hostAnswers;
// Counts every call, including those made after the script has run out.
size_t hostCalls = 0;

// Returns the next scripted answer, or -1 once the script is used up.
int32_t ScriptedCurrentSource() {
  const int32_t answer = hostCalls < hostAnswers.size() ? hostAnswers[hostCalls] : -1;
  ++hostCalls;
  return answer;
}

// The sources have indexes 1, 4 and 6. The first wait passes over -2 and takes host number 3,
// which is Source 4, after two calls. The second waits past the repeated 3 and the -2 and takes 0,
// which is Source 1, after five calls. 7 matches no Source but is still remembered, and -5 ends
// the wait with null.
TEST(SourceListTest, WaitForHostSourceWaitsForANewNumber) {
  SourceList list;
  for (uint32_t index : {1u, 4u, 6u}) {
    auto source = std::make_unique<Source>();
    source->index = index;
    list.sources.push_back(std::move(source));
  }
  EXPECT_EQ(WaitForHostSource(list), nullptr);  // no host access on this list

  HostAccessTable access;
  list.hostAccess = &access;
  EXPECT_EQ(WaitForHostSource(list), nullptr);  // a host without the function

  access.currentSourceFn = ScriptedCurrentSource;
  hostAnswers = {-2, 3, 3, -2, 0, 7, -5};
  hostCalls = 0;
  const Source* first = WaitForHostSource(list);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->index, 4u);  // host number 3
  EXPECT_EQ(hostCalls, 2u);
  EXPECT_EQ(list.lastHostSource, 3);

  const Source* second = WaitForHostSource(list);  // waits past 3 and -2
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->index, 1u);  // host number 0
  EXPECT_EQ(hostCalls, 5u);

  EXPECT_EQ(WaitForHostSource(list), nullptr);  // 7: no Source has it
  EXPECT_EQ(list.lastHostSource, 7);
  EXPECT_EQ(WaitForHostSource(list), nullptr);  // -5 ends the wait
  EXPECT_EQ(hostCalls, 7u);
}

// The host number is the index minus one, except that index 0 also maps to 0.
TEST(SourceListTest, SourceNumbersForTheHost) {
  const std::pair<uint32_t, uint32_t> cases[] = {{0, 0}, {1, 0}, {2, 1}, {10, 9}};
  for (const auto& [index, number] : cases) {
    Source source;
    source.index = index;
    EXPECT_EQ(HostSourceNumber(source), number) << index;
  }
}

// Label matching is exact and case-sensitive, and root is written only on success. With both
// "Audio" and "audio" present, "audio" picks /mnt/lower and "AUDIO" finds nothing.
TEST(SourceListTest, FindVolumeDriveByLabel) {
  SourceList list;
  std::string root = "untouched";
  // Whatever this machine mounts, no volume carries this label.
  EXPECT_FALSE(FindVolumeDrive(list, "no volume is labelled like this 7f3a", root));
  EXPECT_EQ(root, "untouched");

  list.volumes = {VolumeInfo{"Audio", "/mnt/audio"}, VolumeInfo{"audio", "/mnt/lower"}};
  EXPECT_TRUE(FindVolumeDrive(list, "audio", root));
  EXPECT_EQ(root, "/mnt/lower");
  EXPECT_FALSE(FindVolumeDrive(list, "AUDIO", root));
  ClearSources(list);
  EXPECT_TRUE(list.volumes.empty());
}

}  // namespace
}  // namespace tovak
