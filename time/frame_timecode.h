// Timecode of a frame count as OMF timecode clips give it: a start frame
// counted since 00:00:00:00 at a nominal rate, with or without drop frame.
#pragma once
#include <cstdint>
#include <string>

namespace tovak {

// "HH:MM:SS:FF" for `frames` at `fps` nominal frames per second, with ';'
// before the frames for drop frame (frame numbers 0 and 1, or 0 to 3 at 60,
// skipped at each minute but every tenth). Hours go past 23; a negative count
// is written with a leading '-'. Empty when fps is 0.
std::string FramesToTimecode(int64_t frames, uint32_t fps, bool drop);

}  // namespace tovak
