/*
 * Each test builds a fresh Project with InitProject and checks one rule of the model functions.
 * Tracks can be created by AddTrack or implicitly by AddEvent, and FillTrackGaps completes them.
 * The tests also cover event ids, fade clamping, the fixed-size gain-point store, filtering by
 * VisitEvents, and the length limits on stored text.
 */
#include "model/project.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovak {
namespace {

// An event template with only its track and length set; callers set the kind and fade fields
// themselves where a test depends on them.
Event Clip(uint16_t track, uint64_t length = 10) {
  Event e;
  e.track = track;
  e.length = length;
  return e;
}

// Lists track indexes in the order p.tracks holds them, so sorting and gap filling can be checked.
std::vector<uint16_t> TrackIndexes(const Project& p) {
  std::vector<uint16_t> out;
  for (const auto& t : p.tracks) out.push_back(t->index);
  return out;
}

// Adding an event to track 3 creates just that one Track, named "TRACK" plus index + 1.
// GetTrackCount already reports 4, which is the highest index plus one rather than the number of
// stored tracks.
TEST(Project, AddEventCreatesNamedTrackAndFillTrackGapsCompletesIt) {
  Project p;
  InitProject(p);
  Event e = Clip(3);
  int32_t status = -1;
  ASSERT_NE(AddEvent(p, e, &status), nullptr);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(p.tracks.size(), 1u);
  EXPECT_EQ(p.tracks[0]->index, 3);
  EXPECT_EQ(p.tracks[0]->name, "TRACK4");
  EXPECT_EQ(GetTrackCount(p), 4u);

  ASSERT_EQ(FillTrackGaps(p), 0);
  EXPECT_EQ(TrackIndexes(p), (std::vector<uint16_t>{0, 1, 2, 3}));
  EXPECT_EQ(*GetTrackName(p, 0), "TRACK1");
  EXPECT_EQ(*GetTrackName(p, 2), "TRACK3");
  EXPECT_EQ(GetTrackCount(p), 4u);
}

// Starting from tracks 7, 2 and 2, filling adds 0, 1 and 3 to 6. Both index-2 tracks are kept,
// giving nine entries.
TEST(Project, FillTrackGapsWithSeveralHolesAndDuplicates) {
  Project p;
  InitProject(p);
  ASSERT_EQ(AddTrack(p, 7, "seven"), 0);
  ASSERT_EQ(AddTrack(p, 2, "two-a"), 0);
  ASSERT_EQ(AddTrack(p, 2, "two-b"), 0);
  ASSERT_EQ(FillTrackGaps(p), 0);
  EXPECT_EQ(TrackIndexes(p), (std::vector<uint16_t>{0, 1, 2, 2, 3, 4, 5, 6, 7}));
  // Equal indexes keep their order through the sorts; FindTrack takes the first.
  EXPECT_EQ(p.tracks[2]->name, "two-a");
  EXPECT_EQ(p.tracks[3]->name, "two-b");
  EXPECT_EQ(FindTrack(p, 2)->name, "two-a");
}

// Ids count up from 1 across tracks in insertion order: tracks 1, 0 and 1 get ids 1, 2 and 3.
// After ResetProject the counter starts again at 1, and the rate codes return to their reset
// values of 6 and 9.
TEST(Project, EventIdsRunInInsertionOrderAcrossTracks) {
  Project p;
  InitProject(p);
  std::vector<uint16_t> tracks{1, 0, 1};
  for (size_t i = 0; i < tracks.size(); ++i) {
    Event e = Clip(tracks[i]);
    Event* stored = AddEvent(p, e);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->id, i + 1);
    EXPECT_EQ(e.id, i + 1);  // the template learns its id too
  }
  EXPECT_EQ(p.lastEventId, 3u);
  ResetProject(p);
  EXPECT_EQ(p.sampleRateCode, 6u);
  EXPECT_EQ(p.frameRateCode, 9u);
  Event e = Clip(0);
  EXPECT_EQ(AddEvent(p, e)->id, 1u);
}

// For clips, fadeIn is capped at the length, and fadeOut at what is left after fadeIn. For
// example, with length 100 a fadeIn of 150 becomes 100 and fadeOut 50 becomes 0, while fadeIn 30
// leaves room for a fadeOut of 70, not 90. Transitions keep their fades unchanged.
TEST(Project, FadesAreClampedForClipsOnly) {
  struct Case {
    uint8_t kind;
    uint64_t length, fadeIn, fadeOut, wantIn, wantOut;
  };
  const Case cases[] = {
      {kEventClip, 100, 150, 50, 100, 0},
      {kEventClip, 100, 30, 90, 30, 70},
      {kEventClip, 100, 30, 20, 30, 20},
      {kEventClip, 0, 5, 5, 0, 0},
      {kEventTransition, 100, 150, 50, 150, 50},
  };
  for (const Case& c : cases) {
    Project p;
    InitProject(p);
    Event e = Clip(0, c.length);
    e.kind = c.kind;
    e.fadeInLength = c.fadeIn;
    e.fadeOutLength = c.fadeOut;
    Event* stored = AddEvent(p, e);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->fadeInLength, c.wantIn) << c.length << "/" << c.fadeIn << "/" << c.fadeOut;
    EXPECT_EQ(stored->fadeOutLength, c.wantOut) << c.length << "/" << c.fadeIn << "/" << c.fadeOut;
  }
}

TEST(Project, GainPointsAreContiguousPerTrackAndCappedAt50000) {
  Project p;
  InitProject(p);
  ASSERT_EQ(AddTrack(p, 0, "a"), 0);
  ASSERT_EQ(AddTrack(p, 1, "b"), 0);
  // An unknown track is not an error: the call returns 0 and the count stays 0.
  EXPECT_EQ(AddGainPoint(p, 5, 0, 0), 0);  // no such track: dropped quietly
  EXPECT_EQ(p.gainPointCount, 0);
  ASSERT_EQ(AddGainPoint(p, 0, 10, -600), 0);
  ASSERT_EQ(AddGainPoint(p, 0, 20, 0), 0);
  ASSERT_EQ(AddGainPoint(p, 1, 5, 100), 0);
  EXPECT_EQ(GetGainPointCount(p, 0), 2);
  EXPECT_EQ(GetGainPointCount(p, 1), 1);
  EXPECT_EQ(GetGainPointCount(p, 9), 0);
  EXPECT_EQ(GetGainPoints(p, 0)[1].position, 20u);
  EXPECT_EQ(GetGainPoints(p, 1)[0].level, 100);

  const GainPoint* array = p.gainPoints.get();
  while (p.gainPointCount < kGainPointCapacity - 1) ASSERT_EQ(AddGainPoint(p, 1, 0, 0), 0);
  EXPECT_EQ(AddGainPoint(p, 1, 0, 0), 0);  // the 50000th
  EXPECT_EQ(p.gainPointCount, kGainPointCapacity);
  EXPECT_EQ(AddGainPoint(p, 1, 0, 0), kStatusGainPointsFull);
  EXPECT_EQ(p.gainPointCount, kGainPointCapacity);
  // The pointer to the array is compared with the one taken before filling, so the store may never
  // reallocate.
  EXPECT_EQ(p.gainPoints.get(), array);  // allocated once, never moved
}

// The events get ids 1 to 4 with kinds clip, transition, clip and 2. kEventClip selects ids 1 and
// 3, and kVisitAllButTransitions selects 1, 3 and 4.
TEST(Project, VisitEventsSelectsByKindAndStopsOnFirstNonZero) {
  Project p;
  InitProject(p);
  for (uint8_t kind : std::vector<uint8_t>{kEventClip, kEventTransition, kEventClip, 2}) {
    Event e = Clip(0);
    e.kind = kind;
    AddEvent(p, e);
  }
  struct Seen {
    std::vector<uint32_t> ids;
    uint32_t stopAt = 0;
  };
  // Records each id it is given and returns 42 at stopAt. The default stopAt of 0 never matches,
  // because ids start at 1.
  auto visit = [](Event& e, void* ctx) -> int32_t {
    auto* seen = static_cast<Seen*>(ctx);
    seen->ids.push_back(e.id);
    return e.id == seen->stopAt ? 42 : 0;
  };
  Seen clips;
  EXPECT_EQ(VisitEvents(p, kEventClip, visit, &clips), 0);
  EXPECT_EQ(clips.ids, (std::vector<uint32_t>{1, 3}));
  Seen nonTransitions;
  VisitEvents(p, kVisitAllButTransitions, visit, &nonTransitions);
  EXPECT_EQ(nonTransitions.ids, (std::vector<uint32_t>{1, 3, 4}));
  Seen stopped{{}, 1};
  // The first nonzero return from the callback stops the walk and becomes VisitEvents' result, so
  // only id 1 is seen.
  EXPECT_EQ(VisitEvents(p, kEventClip, visit, &stopped), 42);
  EXPECT_EQ(stopped.ids.size(), 1u);
}

TEST(Project, TextFieldsAreCutAtTheirLengths) {
  Project p;
  InitProject(p);
  const std::string longText(300, 'x');
  // SetTitle returns the length it stored: 300 characters are cut to 255.
  EXPECT_EQ(SetTitle(p, longText.c_str(), longText.size()), 255u);
  EXPECT_EQ(GetTitle(p), std::string(255, 'x'));
  EXPECT_EQ(SetTitle(p, "abc", 10), 3u);  // stops at the terminator
  // Track names are cut to kTrackNameMax and clip names to kClipNameMax.
  ASSERT_EQ(AddTrack(p, 0, longText), 0);
  EXPECT_EQ(FindTrack(p, 0)->name.size(), kTrackNameMax);
  Event e = Clip(0);
  e.name = longText;
  EXPECT_EQ(AddEvent(p, e)->name.size(), kClipNameMax);
}

}  // namespace
}  // namespace tovak
