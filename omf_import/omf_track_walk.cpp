// The track and segment walk of the OMF import: source clips become Events,
// transitions their fades, gain effects their gain and gain points.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "omf_import/gain_level.h"
#include "omf_import/import_statuses.h"
#include "omf_import/omf_importer.h"
#include "omf_import/toolkit_iterator.h"

namespace tovak {

namespace {

// A clip whose source the file does not hold is passed over, not an error.
bool SkipsClip(int32_t status) { return status == OM_ERR_MOB_NOT_FOUND || status == OM_ERR_PROP_NOT_PRESENT; }

// Turns a negative length into 0 before it goes into an unsigned Event field; e.g. -5 gives 0 and
// 12 stays 12.
uint64_t NotBelowZero(int64_t value) { return value < 0 ? 0 : static_cast<uint64_t>(value); }

// Frame rate codes that LoadTrack hands to SetFrameRateCode; a timecode whose fps is neither 24
// nor 30 gets the 25 code.
constexpr int16_t kFrameRateCodeFor24 = 0;
constexpr int16_t kFrameRateCodeFor25 = 1;
constexpr int16_t kFrameRateCode2997Drop = 3;
constexpr int16_t kFrameRateCodeFor30 = 4;

}  // namespace

// Location text for notes and registered errors, built from the track and composition being walked
// at the moment, e.g. track 3 of composition "Reel 1".
std::string OmfImporter::Where() const {
  return "track " + std::to_string(currentTrackID_) + " of composition \"" + compositionName_ + "\"";
}

// Rescales a position or length from a track's edit rate to the target sample rate, rounding down;
// until a target rate is set, 48000/1 is used. E.g. at edit rate 25/1, position 10 becomes 10 ×
// 48000 / 25 = 19200.
int32_t OmfImporter::Convert(omfRational_t rate, int64_t position, int64_t& converted) {
  const omfRational_t target = targetRate_ ? *targetRate_ : omfRational_t{48000, 1};
  return omfiConvertEditRate(rate, position, target, kOmfRoundFloor, &converted);
}

// Without an audio descriptor the file says nothing of its sample rate:
// the first sound track's edit rate serves when it is an audio rate.
int32_t OmfImporter::EnsureTargetRate(omfRational_t trackRate) {
  // Only a call made while targetRate_ is empty decides the rate; once it is set, later tracks
  // keep it.
  if (targetRate_) return 0;
  omfRational_t rate{48000, 1};
  // The quotient uses integer division, so 48000/1 is taken while 25/1 and 30000/1001 (quotient
  // 29) keep 48000/1; a zero or negative denominator also keeps the default.
  if (trackRate.denominator > 0 && trackRate.numerator / trackRate.denominator > 1000) rate = trackRate;
  notes_.Note("no audio media descriptor: positions taken at " + std::to_string(rate.numerator) + "/" +
                  std::to_string(rate.denominator) + " samples per second",
              Where());
  AdoptRate(rate);
  return 0;
}

// Project track index counted from the first sound track; IDs at or below it give 0. E.g. first 2
// and ID 5 give 3. LoadTrack refuses offsets above 65535 before any walk, so the cast keeps the
// value.
uint16_t OmfImporter::TrackIndex(int64_t trackID) const {
  const int64_t first = walk_.firstSoundTrackID;
  return static_cast<uint16_t>(trackID > first ? trackID - first : 0);
}

// The fade-in is cut to the length first and the fade-out to what remains, so the two never
// overlap; e.g. length 100, fade-in 70 and fade-out 50 become 70 and 30.
void OmfImporter::ClampFades(Event& event) const {
  event.fadeInLength = std::min(event.fadeInLength, event.length);
  event.fadeOutLength = std::min(event.fadeOutLength, event.length - event.fadeInLength);
}

// Reads one track slot. A sound track that is a sequence is walked into events, and a timecode
// clip sets the frame rate code and start frame. Any other track only gets the cancel check at the
// end.
int32_t OmfImporter::LoadTrack(omfMobObj_t mob, omfMSlotObj_t track) {
  SetStatusText("Loading Track...");
  omfRational_t rate;
  omfTrackID_t id = 0;
  omfSegObj_t segment;
  if (omfErr_t s = omfiTrackGetInfo(file_, mob, track, &rate, 0, nullptr, nullptr, &id, &segment)) return s;
  int64_t trackID = id;
  // In 1.x files the track's label number stands in for the toolkit's track ID.
  if (revision_ == kOmfRev1x) {
    int16_t label = 0;
    if (omfErr_t s = omfsReadInt16(file_, track, OMFI_TRAK_LabelNumber, &label)) return s;
    trackID = label;
  }
  // Set before the walk so that Where() names this track in every note and error it raises.
  currentTrackID_ = trackID;
  omfDDefObj_t dataKind;
  if (omfErr_t s = omfiComponentGetInfo(file_, segment, &dataKind, nullptr)) return s;
  omfErr_t s = OM_ERR_NONE;
  if (omfiIsSoundKind(file_, dataKind, kOmfExactMatch, &s)) {
    if (omfiIsASequence(file_, segment, &s)) {
      // Set only while it is still -1, so the first sound sequence met becomes the base for every
      // later TrackIndex.
      if (walk_.firstSoundTrackID == -1) walk_.firstSoundTrackID = trackID;
      // Refuses an ID whose distance from the first sound track would not fit the uint16_t track
      // index.
      if (trackID > walk_.firstSoundTrackID &&
          trackID - walk_.firstSoundTrackID > std::numeric_limits<uint16_t>::max()) {
        omfRegErr(file_, kImportRefused, ("the track ID of " + Where() + " lies beyond the tracks a project holds").c_str());
        return kImportRefused;
      }
      // The target rate must be known before WalkSegment converts any position.
      if (int32_t st = EnsureTargetRate(rate)) return st;
      summary_.soundTracks += 1;
      // Top-level call at offset 0 and depth 0, so the per-track last event and pending fade-in
      // are reset.
      if (int32_t st = WalkSegment(rate, segment, trackID, 0, false)) return st;
    } else {
      notes_.Note("sound track that is a single segment, not a sequence (passed over)", Where());
    }
  } else if (omfiIsATimecodeClip(file_, segment, &s)) {
    omfTimecode_t timecode;
    if (omfErr_t st = omfiTimecodeGetInfo(file_, segment, nullptr, nullptr, &timecode)) return st;
    // 30 fps with drop frame takes the drop code, plain 30 takes the 30 code, 24 takes the 24
    // code, and anything else stays at 25.
    int16_t code = kFrameRateCodeFor25;
    if (timecode.fps == 24) code = kFrameRateCodeFor24;
    else if (timecode.fps == 30) code = timecode.drop ? kFrameRateCode2997Drop : kFrameRateCodeFor30;
    SetFrameRateCode(project_, static_cast<uint32_t>(code));
    // A negative start frame, or one above the int32 maximum, is noted and taken as 0.
    if (timecode.startFrame < 0 || timecode.startFrame > std::numeric_limits<int32_t>::max()) {
      notes_.Note("start timecode outside the 32-bit frame count (taken as 0)", Where());
      startFrame_ = 0;
    } else {
      startFrame_ = static_cast<uint32_t>(timecode.startFrame);
    }
  }
  return CancelCheck();
}

// Walks the components of a sequence, or the slots of a nested scope, in order and hands each one
// with its offset and length to WalkComponent. WalkComponent can call back here for nested scopes.
int32_t OmfImporter::WalkSegment(omfRational_t rate, omfSegObj_t segment, int64_t trackID, int64_t offset,
                                 bool nested) {
  // The depth bound stops a segment that contains itself from recursing without end; it is
  // reported as a reference cycle.
  if (walk_.depth >= kMaxSegmentDepth) {
    omfRegErr(file_, OM_ERR_REF_CYCLE, ("segments nest more than " + std::to_string(kMaxSegmentDepth) +
                                        " deep in " + Where()).c_str());
    return OM_ERR_REF_CYCLE;
  }
  // Only at the outermost level: a transition at the start of a track then cannot fade an event
  // from the previous track.
  if (walk_.depth == 0) {
    walk_.lastEvent = nullptr;
    walk_.pendingFadeIn = 0;
  }
  walk_.depth += 1;
  // Set for this call and cleared on the way out, so after a nested scope returns the enclosing
  // walk sees nested as false and nestedLastEvent as null.
  walk_.nested = nested;
  walk_.fadeShape = 2;
  SetStatusText("Loading Sequence...");
  // The lambda routes every early return through the restore of depth and flags below.
  const int32_t status = [&]() -> int32_t {
    int32_t count = 0;
    if (omfErr_t s = nested ? omfiNestedScopeGetNumSlots(file_, segment, &count)
                            : omfiSequenceGetNumCpnts(file_, segment, &count))
      return s;
    // The wrapper disposes the toolkit iterator on each return from the lambda.
    ToolkitIterator iterator(file_);
    if (omfErr_t s = iterator.Alloc()) return s;
    for (int32_t i = 0; i < count; ++i) {
      if (int32_t s = CancelCheck()) return s;
      omfCpntObj_t component;
      // For a sequence the toolkit writes each component's start into offset, which moves it along
      // the sequence. Nested scope slots all keep the caller's offset.
      omfErr_t s = nested ? omfiNestedScopeGetNextSlot(iterator.get(), segment, nullptr, &component)
                          : omfiSequenceGetNextCpnt(iterator.get(), segment, nullptr, &offset, &component);
      if (s) return s;
      omfLength_t length = 0;
      if (omfErr_t st = omfiComponentGetInfo(file_, component, nullptr, &length)) return st;
      if (int32_t st = WalkComponent(rate, component, trackID, offset, length, 0)) return st;
    }
    return 0;
  }();
  walk_.nested = false;
  walk_.nestedLastEvent = nullptr;
  walk_.depth -= 1;
  return status;
}

// Converts offset and length to target-rate units, unwraps track groups, then acts by kind. Filler
// breaks the fade chain. A transition fades out the previous event and sets the pending fade-in. A
// source clip becomes an event. Nested scopes and effects are handed on.
int32_t OmfImporter::WalkComponent(omfRational_t rate, omfCpntObj_t component, int64_t trackID, int64_t offset,
                                   int64_t length, int16_t gain) {
  int64_t position = 0, duration = 0;
  if (int32_t s = Convert(rate, offset, position)) return s;
  if (int32_t s = Convert(rate, length, duration)) return s;
  omfErr_t s = OM_ERR_NONE;
  // A track group is replaced in place by the component its first track leads to, so the kind
  // tests below see that component; a PVOL group also sets gain.
  if (omfsIsTypeOf(file_, component, "TRKG", &s)) {
    if (int32_t st = TrackGroupInner(component, gain)) return st;
  }

  // Filler means no crossfade across it: the pending fade-in, the last event and the shape are
  // cleared.
  if (omfiIsAFiller(file_, component, &s)) {
    walk_.pendingFadeIn = 0;
    walk_.lastEvent = nullptr;
    walk_.fadeShape = 2;
  } else if (omfiIsATransition(file_, component, &s)) {
    int32_t cutPoint = 0;
    omfErr_t st = omfsReadInt32(file_, component, OMFI_TRAN_CutPoint, &cutPoint);
    // A missing cut point is allowed; any other read error ends the walk.
    if (st && st != OM_ERR_PROP_NOT_PRESENT) return st;
    uint8_t shape = 2;
    if (int32_t sh = ReadFadeShape(component, shape)) return sh;
    walk_.fadeShape = shape;
    // The transition length becomes the fade-out of the preceding clip, then it is clamped; e.g.
    // 4800 on an event of length 2000 with no fade-in gives 2000.
    if (walk_.lastEvent) {
      walk_.lastEvent->fadeOutLength = NotBelowZero(duration);
      walk_.lastEvent->fadeOutShape = shape;
      ClampFades(*walk_.lastEvent);
      if (walk_.lastEvent->fadeOutLength > 0) summary_.fades += 1;
    }
    // The same length waits as the fade-in of the next source clip; a negative length gives none.
    walk_.pendingFadeIn = duration < 0 ? 0 : duration;
  } else if (omfiIsASourceClip(file_, component, &s)) {
    Event* made = nullptr;
    if (int32_t st = MakeClipEvent(component, trackID, rate, position, duration, gain, made)) return st;
    // Set even when made is null (a skipped clip), so a transition after it fades nothing.
    walk_.lastEvent = made;
    if (made) {
      const uint64_t fadeIn = static_cast<uint64_t>(walk_.pendingFadeIn);
      const int64_t destination = static_cast<int64_t>(made->destination);
      // The clip moves earlier by the pending fade-in, so the two clips overlap across the
      // transition, and stops at 0; e.g. destination 96000 with 4800 pending gives 91200 and a
      // 4800 fade-in.
      made->destination = destination > walk_.pendingFadeIn ? static_cast<uint64_t>(destination - walk_.pendingFadeIn) : 0;
      made->fadeInLength = fadeIn;
      made->fadeInShape = walk_.fadeShape;
      walk_.pendingFadeIn = 0;
      ClampFades(*made);
      if (made->fadeInLength > 0) summary_.fades += 1;
      // Inside a nested scope the last event is kept so that a gain effect later in the scope can
      // set its gain.
      if (walk_.nested) walk_.nestedLastEvent = made;
    }
  } else if (omfiIsAScopeRef(file_, component, &s)) {
    notes_.Note("scope reference (passed over)", Where());
  } else if (omfiIsANestedScope(file_, component, &s)) {
    return WalkSegment(rate, component, trackID, offset, true);
  } else if (omfiIsAnEffect(file_, component, &s)) {
    return ReadEffect(rate, component, trackID, offset, gain);
  }
  return 0;
}

// Older files wrap a clip in track groups (effects, speed changes): the
// group's first track leads to what plays.
int32_t OmfImporter::TrackGroupInner(omfCpntObj_t& component, int16_t& gain) {
  omfErr_t s = OM_ERR_NONE;
  // For a PVOL group, the level-set flag and level are taken from properties found by name, and
  // PvolLevel turns them into the gain.
  if (omfsIsTypeOf(file_, component, "PVOL", &s)) {
    bool levelSet = false;
    int32_t level = 0;
    ToolkitIterator iterator(file_);
    if (omfErr_t st = iterator.Alloc()) return st;
    omfProperty_t property;
    while (omfiGetNextProperty(iterator.get(), component, &property, nullptr) == OM_ERR_NONE) {
      char name[64];
      // A property whose name cannot be read into the 64-byte buffer is skipped.
      if (omfiGetPropertyName(file_, property, sizeof name, name) != OM_ERR_NONE) continue;
      if (std::strcmp(name, "OMFI:PVOL:MC:LevelSet") == 0) {
        omfBool value = false;
        if (omfsReadBoolean(file_, component, property, &value) == OM_ERR_NONE) levelSet = value;
      } else if (std::strcmp(name, "OMFI:PVOL:MC:Level") == 0) {
        omfsReadInt32(file_, component, property, &level);
      }
    }
    gain = PvolLevel(levelSet, level);
  }
  // Follows first tracks through nested groups until the component is not a group;
  // kMaxTrackGroupDescent bounds the descent and reports a cycle.
  for (int descent = 0;; ++descent) {
    if (descent == kMaxTrackGroupDescent) {
      omfRegErr(file_, OM_ERR_REF_CYCLE, ("track groups nest more than " + std::to_string(kMaxTrackGroupDescent) +
                                          " deep in " + Where()).c_str());
      return OM_ERR_REF_CYCLE;
    }
    omfObject_t track;
    omfErr_t st = omfsGetNthObjRefArray(file_, component, OMFI_TRKG_Tracks, &track, 1);
    // The component stays at the group last reached, and only an outermost empty group is noted.
    if (st == OM_ERR_NO_SUCH_ELEMENT) {
      if (descent == 0) notes_.Note("track group without tracks (passed over)", Where());
      return 0;
    }
    if (st) return st;
    omfObject_t inner;
    // A track with no component reference stops the descent silently at the group reached so far.
    if (omfsReadObjRef(file_, track, OMFI_TRAK_TrackComponent, &inner) != OM_ERR_NONE) return 0;
    component = inner;
    if (!omfsIsTypeOf(file_, component, "TRKG", &s)) return 0;
  }
}

// Only 2.x files are read. Each varying-value slot of the transition's effect sets the shape:
// constant interpolation gives 2, linear gives 0, and other kinds leave it. The last such slot
// wins.
int32_t OmfImporter::ReadFadeShape(omfCpntObj_t transition, uint8_t& shape) {
  shape = 2;
  if (revision_ != kOmfRev2x) return 0;
  omfObject_t effect, effectKind;
  if (omfErr_t s = omfsReadObjRef(file_, transition, OMFI_TRAN_Effect, &effect)) return s;
  // Failing to read either the effect or its kind ends the walk with that status.
  if (omfErr_t s = omfsReadObjRef(file_, effect, OMFI_EFFE_EffectKind, &effectKind)) return s;
  omfNumSlots_t count = 0;
  if (omfErr_t s = omfiEffectGetNumSlots(file_, effect, &count)) return s;
  ToolkitIterator iterator(file_);
  if (omfErr_t s = iterator.Alloc()) return s;
  for (omfNumSlots_t i = 0; i < count; ++i) {
    omfESlotObj_t slot;
    if (omfErr_t s = omfiEffectGetNextSlot(iterator.get(), effect, nullptr, &slot)) return s;
    omfArgIDType_t argument = 0;
    omfSegObj_t value;
    if (omfErr_t s = omfiEffectSlotGetInfo(file_, slot, &argument, &value)) return s;
    omfErr_t s = OM_ERR_NONE;
    if (!omfiIsAVaryValue(file_, value, &s)) continue;
    omfInterpKind_t interpolation = kOmfConstInterp;
    if (omfErr_t st = omfiVaryValueGetInfo(file_, value, nullptr, nullptr, &interpolation)) return st;
    if (interpolation == kOmfConstInterp) shape = 2;
    else if (interpolation == kOmfLinearInterp) shape = 0;
  }
  return 0;
}

int32_t OmfImporter::MakeClipEvent(omfSegObj_t clip, int64_t trackID, omfRational_t rate, int64_t position,
                                   int64_t length, int16_t gain, Event*& made) {
  // made stays null for a skipped clip, and WalkComponent relies on that.
  made = nullptr;
  omfSourceRef_t reference;
  omfErr_t s = omfiSourceClipGetInfo(file_, clip, nullptr, nullptr, &reference);
  // A missing mob or property passes the clip over with a note, returning 0.
  if (SkipsClip(s)) {
    notes_.Note("clip whose source is not in the file (passed over)", Where());
    return 0;
  }
  if (s) return s;
  Event event;
  event.kind = kEventClip;
  // The zeroed buffer keeps room for a terminator; if the name cannot be read, event.name stays
  // empty.
  char name[kClipNameMax + 1] = {};
  if (omfiMobGetInfo(file_, clip, nullptr, sizeof name, name, nullptr, nullptr) == OM_ERR_NONE) event.name = name;
  // Sub-depth 0 starts the resolve chain that SubComposition may deepen.
  int32_t st = ResolveClipSource(clip, reference, rate, event, 0);
  if (SkipsClip(st)) {
    notes_.Note("clip whose source is not in the file (passed over)", Where());
    return 0;
  }
  if (st) return st;
  event.track = TrackIndex(trackID);
  // Position and length arrive in target-rate units from WalkComponent or ReadEffect.
  event.destination = static_cast<uint64_t>(position);
  event.length = NotBelowZero(length);
  event.gain = gain;
  int32_t added = 0;
  made = AddEvent(project_, event, &added);
  // A null result means the project refused the event, and the whole import stops with
  // kImportRefused.
  if (!made) {
    omfRegErr(file_, kImportRefused, ("the project took no more clips, at " + Where()).c_str());
    return kImportRefused;
  }
  summary_.clips += 1;
  return 0;
}

// Only 2.x files are read. A MonoAudioGain effect with a constant rational multiplier sets gain.
// Then every slot is read: source clips become events at the effect's offset, and varying values
// become gain points, but only while gainEffect is set.
int32_t OmfImporter::ReadEffect(omfRational_t rate, omfEffObj_t effect, int64_t trackID, int64_t offset,
                                int16_t& gain) {
  walk_.gainEffect = false;
  if (revision_ != kOmfRev2x) return 0;
  omfEDefObj_t definition;
  if (omfErr_t s = omfiEffectGetInfo(file_, effect, nullptr, nullptr, &definition)) return s;
  char effectID[64];
  if (omfErr_t s = omfiEffectDefGetInfo(file_, definition, sizeof effectID, effectID, 0, nullptr, 0, nullptr,
                                        nullptr, nullptr))
    return s;
  if (std::strcmp(effectID, "omfi:effect:MonoAudioGain") == 0) {
    omfSegObj_t multiplier;
    omfErr_t s = omfeMonoAudioGainGetInfo(file_, effect, nullptr, nullptr, &multiplier);
    // A non-constant multiplier leaves gain as it is; its envelope arrives through the slot loop
    // below.
    if (s == OM_ERR_NONE && omfiIsAConstValue(file_, multiplier, &s)) {
      omfDDefObj_t dataKind;
      int32_t value[2] = {0, 0};
      int32_t bytesRead = 0;
      s = omfiConstValueGetInfo(file_, multiplier, &dataKind, nullptr, sizeof value, &bytesRead, value);
      // value holds the numerator then the denominator; a zero denominator or an oversized value
      // is noted, and gain is left unchanged.
      if (s == OM_ERR_NONE && omfiIsRationalKind(file_, dataKind, kOmfConvertTo, nullptr) && value[1] != 0) {
        gain = *LevelFromRatio(value[0], value[1]);
        if (walk_.nested && walk_.nestedLastEvent) walk_.nestedLastEvent->gain = gain;
      } else if (s == OM_ERR_DATA_SIZE || (s == OM_ERR_NONE && value[1] == 0)) {
        notes_.Note("gain value that is not a usable ratio (left at unity)", Where());
        s = OM_ERR_NONE;
      }
    }
    // An effect mismatch is tolerated; any other error ends the walk.
    if (s && s != OM_ERR_EFFECT_MISMATCH) return s;
    walk_.gainEffect = true;
  } else {
    notes_.Note(std::string("effect ") + effectID + " (only its clips are kept)", Where());
  }

  omfNumSlots_t count = 0;
  if (omfErr_t s = omfiEffectGetNumSlots(file_, effect, &count)) return s;
  ToolkitIterator iterator(file_);
  if (omfErr_t s = iterator.Alloc()) return s;
  for (omfNumSlots_t i = 0; i < count; ++i) {
    if (int32_t s = CancelCheck()) return s;
    omfESlotObj_t slot;
    if (omfErr_t s = omfiEffectGetNextSlot(iterator.get(), effect, nullptr, &slot)) return s;
    omfArgIDType_t argument = 0;
    omfSegObj_t value;
    if (omfErr_t s = omfiEffectSlotGetInfo(file_, slot, &argument, &value)) return s;
    omfErr_t s = OM_ERR_NONE;
    if (omfiIsASourceClip(file_, value, &s)) {
      omfLength_t length = 0;
      if (omfErr_t st = omfiComponentGetInfo(file_, value, nullptr, &length)) return st;
      int64_t position = 0, duration = 0;
      // Each clip slot is placed at the effect's own offset.
      if (int32_t st = Convert(rate, offset, position)) return st;
      if (int32_t st = Convert(rate, length, duration)) return st;
      Event* made = nullptr;
      if (int32_t st = MakeClipEvent(value, trackID, rate, position, duration, gain, made)) return st;
      walk_.nestedLastEvent = made;
    } else if (omfiIsAVaryValue(file_, value, &s)) {
      if (int32_t st = ReadGainPoints(rate, value, trackID, offset)) return st;
    }
  }
  walk_.gainEffect = false;
  return 0;
}

// Adds each control point of a rational varying value to the project track as a gain point, at the
// effect's offset plus the point's time times the value's length. A point that cannot be used is
// noted and skipped, while an unreadable point ends the walk.
int32_t OmfImporter::ReadGainPoints(omfRational_t rate, omfSegObj_t value, int64_t trackID, int64_t offset) {
  if (!walk_.gainEffect) return 0;
  omfDDefObj_t dataKind;
  omfLength_t length = 0;
  if (omfErr_t s = omfiVaryValueGetInfo(file_, value, &dataKind, &length, nullptr)) return s;
  if (!omfiIsRationalKind(file_, dataKind, kOmfExactMatch, nullptr)) {
    notes_.Note("gain envelope whose values are not ratios (passed over)", Where());
    return 0;
  }
  omfPosition_t start = 0;
  if (omfErr_t s = omfiConvertEditRate(rate, offset, targetRate_.value_or(omfRational_t{48000, 1}), kOmfRoundFloor,
                                       &start))
    return s;
  const uint16_t index = TrackIndex(trackID);
  int32_t count = 0;
  if (omfErr_t s = omfiVaryValueGetNumPoints(file_, value, &count)) return s;
  ToolkitIterator iterator(file_);
  if (omfErr_t s = iterator.Alloc()) return s;
  for (int32_t i = 0; i < count; ++i) {
    omfCtlPtObj_t point;
    if (omfErr_t s = omfiVaryValueGetNextPoint(iterator.get(), value, nullptr, &point)) return s;
    omfRational_t time;
    int32_t level[2] = {0, 0};
    int32_t bytesRead = 0;
    omfErr_t s = omfiControlPtGetInfo(file_, point, &time, nullptr, nullptr, sizeof level, &bytesRead, level);
    // Time is a fraction of the value's length, and its numerator is taken as absolute. E.g. time
    // 1/2, length 100 and rate 25/1 give 50 edit units, which become 96000 at 48000/1.
    const int64_t timeNumerator = std::abs(static_cast<int64_t>(time.numerator));
    const std::optional<int16_t> hundredths = s ? std::nullopt : LevelFromRatio(level[0], level[1]);
    // Also catches a timeNumerator × length product that would overflow int64.
    if (s == OM_ERR_DATA_SIZE || (s == OM_ERR_NONE && (time.denominator == 0 || length < 0 || !hundredths ||
                                                        (timeNumerator && length > INT64_MAX / timeNumerator)))) {
      notes_.Note("gain point whose time or value cannot be used (passed over)", Where());
      continue;
    }
    if (s) return s;
    omfPosition_t relative = 0;
    if (omfErr_t st = omfiConvertEditRate(rate, timeNumerator * length / time.denominator,
                                          targetRate_.value_or(omfRational_t{48000, 1}), kOmfRoundFloor, &relative))
      return st;
    // A missing track or a refused point loses only that point.
    if (!FindTrack(project_, index) || AddGainPoint(project_, index, static_cast<uint64_t>(start) + static_cast<uint64_t>(relative), *hundredths) != 0) {
      notes_.Note("gain point the project could not hold (lost)", Where());
      continue;
    }
    summary_.gainPoints += 1;
  }
  return 0;
}

}  // namespace tovak
