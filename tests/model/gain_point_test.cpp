// The gain-point store when the points of different Tracks arrive mixed.
#include <gtest/gtest.h>

#include <vector>

#include "model/project.h"

namespace tovak {
namespace {

struct Arrival {
  uint16_t track;
  uint64_t position;
  int16_t level;
};

std::vector<std::pair<uint64_t, int16_t>> PointsOf(const Project& project, uint16_t track) {
  std::vector<std::pair<uint64_t, int16_t>> points;
  const GainPoint* first = GetGainPoints(project, track);
  for (uint16_t k = 0; k < GetGainPointCount(project, track); ++k)
    points.emplace_back(first[k].position, first[k].level);
  return points;
}

// Each case mixes the arrival order of the three Tracks differently, and expected[t] collects
// track t's points in that same order. A pass therefore needs every track to read back as one run
// holding exactly its own points, in the order they were added, however the other tracks' points
// fell between them.
TEST(GainPointTest, EachTrackKeepsItsOwnPointsInTheOrderTheyCame) {
  struct Case {
    const char* name;
    std::vector<Arrival> arrivals;
  };
  const std::vector<Case> cases = {
      {"grouped", {{0, 1, -100}, {0, 2, -200}, {1, 1, -2200}, {2, 5, 50}}},
      {"two tracks alternating", {{0, 1, -100}, {1, 1, -2200}, {0, 2, -300}, {1, 2, -2300}, {0, 3, -400}}},
      {"a later point of the first track after three others",
       {{2, 10, 1}, {0, 10, 2}, {1, 10, 3}, {2, 20, 4}, {0, 20, 5}, {1, 20, 6}, {2, 30, 7}, {0, 30, 8}}},
      {"one track between the runs of another", {{1, 1, 1}, {0, 1, 2}, {2, 1, 3}, {1, 2, 4}, {1, 3, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Project project;
    InitProject(project);
    // All three tracks must exist first, because AddGainPoint returns 0 but stores nothing for an
    // unknown track, and those points would then be missing.
    for (uint16_t t = 0; t < 3; ++t) ASSERT_EQ(AddTrack(project, t, "T"), 0);
    std::vector<std::pair<uint64_t, int16_t>> expected[3];
    for (const auto& a : c.arrivals) {
      ASSERT_EQ(AddGainPoint(project, a.track, a.position, a.level), 0);
      expected[a.track].emplace_back(a.position, a.level);
    }
    for (uint16_t t = 0; t < 3; ++t) EXPECT_EQ(PointsOf(project, t), expected[t]) << "track " << t;
    // The total must equal the number of arrivals, so no point is lost or doubled when points are
    // added in mixed order.
    EXPECT_EQ(project.gainPointCount, c.arrivals.size());
  }
}

// Points alternate by i % 2: even positions go to track 0 and odd ones to track 1. With a capacity
// of 50000 that gives 25000 each, so a[24999] is 49998, b[24999] is 49999 and b[24999].level is
// 49999 % 1000 = 999.
TEST(GainPointTest, TheFullArrayRefusesMoreWhateverTheOrder) {
  Project project;
  InitProject(project);
  AddTrack(project, 0, "A");
  AddTrack(project, 1, "B");
  for (uint32_t i = 0; i < kGainPointCapacity; ++i)
    ASSERT_EQ(AddGainPoint(project, static_cast<uint16_t>(i % 2), i, static_cast<int16_t>(i % 1000)), 0) << i;
  // Once the store holds kGainPointCapacity points, any further point is refused, whichever track
  // it names.
  EXPECT_EQ(AddGainPoint(project, 0, 99, 1), kStatusGainPointsFull);
  EXPECT_EQ(AddGainPoint(project, 1, 99, 1), kStatusGainPointsFull);
  ASSERT_EQ(GetGainPointCount(project, 0), 25000u);
  ASSERT_EQ(GetGainPointCount(project, 1), 25000u);
  const GainPoint* a = GetGainPoints(project, 0);
  const GainPoint* b = GetGainPoints(project, 1);
  EXPECT_EQ(a[0].position, 0u);
  EXPECT_EQ(a[24999].position, 49998u);
  EXPECT_EQ(b[0].position, 1u);
  EXPECT_EQ(b[24999].position, 49999u);
  EXPECT_EQ(b[24999].level, 999);
}

// Both tracks had a point before the reset, and are re-added in reverse order afterwards. Only the
// points added after ResetProject may appear, and track 1's points 5 and 7 must stay one run even
// though track 0's point came between them.
TEST(GainPointTest, AResetProjectStartsAnEmptyStore) {
  Project project;
  InitProject(project);
  AddTrack(project, 0, "A");
  AddTrack(project, 1, "B");
  AddGainPoint(project, 0, 1, 1);
  AddGainPoint(project, 1, 1, 2);
  ResetProject(project);
  AddTrack(project, 1, "B");
  AddTrack(project, 0, "A");
  EXPECT_EQ(AddGainPoint(project, 1, 5, 5), 0);
  EXPECT_EQ(AddGainPoint(project, 0, 6, 6), 0);
  EXPECT_EQ(AddGainPoint(project, 1, 7, 7), 0);
  EXPECT_EQ(PointsOf(project, 1), (std::vector<std::pair<uint64_t, int16_t>>{{5, 5}, {7, 7}}));
  EXPECT_EQ(PointsOf(project, 0), (std::vector<std::pair<uint64_t, int16_t>>{{6, 6}}));
}

}  // namespace
}  // namespace tovak
