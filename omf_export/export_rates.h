// The edit rates of an export and the conversion of sample counts into edit
// units of either rate.
#pragma once
#include <cstdint>

#include "omf/toolkit/omf_toolkit.h"
#include "time/frame_rate.h"
#include "time/sample_rate.h"

namespace tovak {

// A sample-rate code as an OMF rational: base/1, or base with its pull-up or
// pull-down factor (47952 Hz is 48000000/1001); 44100/1 for a code outside
// the table.
omfRational_t SampleRateEditRate(SampleRateCode code);

// A timecode frame-rate code as an OMF rational (29.97 is 30000/1001); 25/1
// for a code outside 0 to 8.
omfRational_t FrameRateEditRate(FrameRateCode code);

// samples at sampleRate as units of editRate, truncated toward zero. Exact:
// the product is formed in 128 bits, so the pulled-down rates lose no
// sample. A rate with a zero or negative part gives 0.
int64_t ToEditUnits(uint64_t samples, omfRational_t editRate, omfRational_t sampleRate);

// units of one edit rate as units of another, rounded up: a length that
// must cover all of what it measures.
int64_t ConvertEditUnitsUp(int64_t units, omfRational_t from, omfRational_t to);

}  // namespace tovak
