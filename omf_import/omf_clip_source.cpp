// Where an imported clip's audio is: a master mob and its file mob, media
// embedded in the OMF file or a file on disk, or a track of another
// composition.
#include <cstring>

#include "omf_import/import_statuses.h"
#include "omf_import/omf_importer.h"
#include "omf_import/toolkit_iterator.h"
#include "platform/urls.h"
#include "time/sample_rate.h"

namespace tovak {

namespace {

// Returns an empty name when the toolkit reports an error reading the mob's information.
std::string MobName(omfHdl_t file, omfMobObj_t mob) {
  char name[kClipNameMax + 1] = {};
  if (omfiMobGetInfo(file, mob, nullptr, sizeof name, name, nullptr, nullptr) != OM_ERR_NONE) return {};
  return name;
}

// Gives the prefix.major.minor text of a mob ID, used to list embedded media in the summary and to
// name mobs in messages.
std::string UidText(const omfUID_t& id) {
  return std::to_string(id.prefix) + "." + std::to_string(id.major) + "." + std::to_string(id.minor);
}

}  // namespace

// Fills in the event's name, media fields and source offset from one source clip. The referenced
// mob is resolved once per key of mob, track and kind into its file mob and master name. A
// composition mob goes to SubComposition instead. Each file mob's media, embedded or located on
// disk, is cached in media_ so all clips of that file share it.
int32_t OmfImporter::ResolveClipSource(omfSegObj_t clip, const omfSourceRef_t& reference, omfRational_t rate,
                                       Event& event, int subDepth) {
  omfMobObj_t mob;
  if (omfErr_t s = omfiSourceClipResolveRef(file_, clip, &mob)) return s;
  omfTrackType_t trackKind = 0;
  // The track kind is read only for non-2.x revisions, and its read status is not checked.
  if (revision_ != kOmfRev2x) omfsReadTrackType(file_, clip, OMFI_CPNT_TrackKind, &trackKind);
  // Where a mob's track leads does not depend on the position in it: the
  // many clips of one take are resolved once.
  const SourceKey key{mob.id, reference.sourceTrackID, trackKind};
  auto resolved = resolvedSources_.find(key);
  if (resolved == resolvedSources_.end()) {
    omfErr_t s = OM_ERR_NONE;
    // A composition mob never enters the cache, so each clip that plays one goes through
    // SubComposition again.
    if (omfiIsACompositionMob(file_, mob, &s)) return SubComposition(mob, reference, rate, event, subDepth);
    omfMobObj_t master, fileMob;
    // From a file mob, the master is the mob whose ID the reference names. The loop ends only on a
    // master mob or on an error status from the iterator.
    if (omfiIsAFileMob(file_, mob, &s)) {
      fileMob = mob;
      ToolkitIterator iterator(file_);
      if (omfErr_t st = iterator.Alloc()) return st;
      omfSearchCrit_t criteria;
      criteria.searchTag = kOmfByMobID;
      criteria.mobID = reference.sourceID;
      for (;;) {
        omfMobObj_t candidate;
        if (omfErr_t st = omfiGetNextMob(iterator.get(), &criteria, &candidate)) return st;
        if (omfiIsAMasterMob(file_, candidate, &s)) {
          master = candidate;
          break;
        }
      }
    } else {
      // Otherwise the mob is taken as the master and followed down the referenced track, at the
      // clip's start time, to a file mob.
      master = mob;
      omfFindSourceInfo_t found;
      if (omfErr_t st = omfiMobFindSource(file_, master, reference.sourceTrackID, reference.startTime, kOmfFileMob,
                                          &found, trackKind))
        return st;
      fileMob = found.mob;
    }
    // In the file-mob branch both checks already hold. This test matters for the other branch,
    // where neither the mob taken as master nor the file mob found is checked before this point.
    if (!omfiIsAMasterMob(file_, master, &s) || !omfiIsAFileMob(file_, fileMob, &s)) {
      omfRegErr(file_, kImportBrokenSource,
                ("a clip of " + Where() + " refers to mob " + UidText(reference.sourceID) +
                 ", which leads to no master mob and file mob").c_str());
      return kImportBrokenSource;
    }
    resolved = resolvedSources_.emplace(key, ResolvedSource{fileMob, MobName(file_, master)}).first;
  }
  const omfMobObj_t fileMob = resolved->second.fileMob;
  // A name already set, as SubComposition sets one before recursing, is kept.
  if (event.name.empty()) event.name = resolved->second.masterName;

  auto known = media_.find(fileMob.id);
  if (known == media_.end()) {
    MediaFields fields;
    omfUID_t fileMobID;
    if (omfErr_t st = omfiMobGetMobID(file_, fileMob, &fileMobID)) return st;
    omfErr_t s = OM_ERR_NONE;
    fields.embedded = omfmIsMediaDataPresent(file_, fileMobID, kOmfiMedia, &s);
    if (fields.embedded) {
      summary_.embedded.insert(UidText(fileMobID));
    } else if (int32_t st = ExternalMedia(fileMob, fields)) {
      return st;
    }
    known = media_.emplace(fileMob.id, std::move(fields)).first;
  }
  const MediaFields& fields = known->second;
  if (fields.embedded) {
    event.embedded = 1;
    // Embedded media is identified by the reference's mob ID and track, its source path is the OMF
    // file itself, and the frame count is set to all ones.
    event.mediaId = {static_cast<uint32_t>(reference.sourceID.prefix), reference.sourceID.major,
                     reference.sourceID.minor, reference.sourceTrackID};
    event.sourcePath = filePath_;
    event.fileInfo.frameCount = 0xFFFFFFFFu;
  } else {
    event.embedded = 0;
    event.sourcePath = fields.path;
    event.fileInfo = fields.info;
    if (fields.path.empty()) notes_.Note("clip without its media file (kept without media)", Where());
  }
  int64_t sourceOffset = 0;
  // Convert, given the rate, turns the reference's start time into the event's source offset.
  if (int32_t st = Convert(rate, reference.startTime, sourceOffset)) return st;
  event.sourceOffset = static_cast<uint64_t>(sourceOffset);
  event.sourceChannel = 0;
  return 0;
}

// Follows a clip that plays a track of another composition. It finds the track whose ID matches
// the reference (the label number in non-2.x files), then resolves that track's source clip one
// level deeper. For a sequence or nested scope, it resolves the first source-clip part instead.
// The depth cap ends compositions that refer to each other.
int32_t OmfImporter::SubComposition(omfMobObj_t composition, const omfSourceRef_t& reference, omfRational_t rate,
                                    Event& event, int subDepth) {
  if (subDepth >= kMaxSubCompositionDepth) {
    omfRegErr(file_, OM_ERR_REF_CYCLE,
              ("compositions refer to compositions more than " + std::to_string(kMaxSubCompositionDepth) +
               " deep from " + Where() + " (they may refer to themselves)").c_str());
    return OM_ERR_REF_CYCLE;
  }
  event.name = MobName(file_, composition);
  omfNumTracks_t count = 0;
  if (omfErr_t s = omfiMobGetNumTracks(file_, composition, &count)) return s;
  ToolkitIterator iterator(file_);
  if (omfErr_t s = iterator.Alloc()) return s;
  for (omfNumTracks_t i = 0; i < count; ++i) {
    omfMSlotObj_t track;
    if (omfErr_t s = omfiMobGetNextTrack(iterator.get(), composition, nullptr, &track)) return s;
    omfRational_t trackRate;
    omfTrackID_t id = 0;
    omfSegObj_t segment;
    if (omfErr_t s = omfiTrackGetInfo(file_, composition, track, &trackRate, 0, nullptr, nullptr, &id, &segment))
      return s;
    // Older files refer to a track by its label number.
    int64_t trackID = id;
    if (revision_ != kOmfRev2x) {
      int16_t label = 0;
      // A track whose label cannot be read is skipped rather than treated as an error.
      if (omfsReadInt16(file_, track, OMFI_TRAK_LabelNumber, &label) != OM_ERR_NONE) continue;
      trackID = label;
    }
    if (trackID != static_cast<int64_t>(reference.sourceTrackID)) continue;
    int16_t unusedGain = 0;
    omfErr_t s = OM_ERR_NONE;
    if (omfsIsTypeOf(file_, segment, "TRKG", &s)) {
      // Track groups go through TrackGroupInner, and the gain it yields is not used here.
      if (int32_t st = TrackGroupInner(segment, unusedGain)) return st;
    }
    omfDDefObj_t dataKind;
    if (omfErr_t st = omfiComponentGetInfo(file_, segment, &dataKind, nullptr)) return st;
    // Only sound tracks are followed. A matching track of another kind is skipped and the search
    // goes on.
    if (!omfiIsSoundKind(file_, dataKind, kOmfExactMatch, &s)) continue;

    if (omfiIsASourceClip(file_, segment, &s)) {
      omfSourceRef_t inner;
      if (omfErr_t st = omfiSourceClipGetInfo(file_, segment, nullptr, nullptr, &inner)) return st;
      // The inner clip's start is shifted by the outer clip's start. An overflow ends the import
      // instead of wrapping.
      if (__builtin_add_overflow(inner.startTime, reference.startTime, &inner.startTime)) {
        omfRegErr(file_, OM_ERR_INT_OVERFLOW, ("a clip of " + Where() + " starts beyond any position").c_str());
        return OM_ERR_INT_OVERFLOW;
      }
      return ResolveClipSource(segment, inner, rate, event, subDepth + 1);
    }
    const bool nested = omfiIsANestedScope(file_, segment, &s);
    if (!nested && !omfiIsASequence(file_, segment, &s)) {
      omfRegErr(file_, kImportRefused,
                ("a clip of " + Where() + " plays a track of composition \"" + event.name +
                 "\" that holds neither a clip nor a sequence").c_str());
      return kImportRefused;
    }
    int32_t parts = 0;
    if (omfErr_t st = nested ? omfiNestedScopeGetNumSlots(file_, segment, &parts)
                             : omfiSequenceGetNumCpnts(file_, segment, &parts))
      return st;
    ToolkitIterator partIterator(file_);
    if (omfErr_t st = partIterator.Alloc()) return st;
    // The first source-clip part decides the media, and other kinds of part are passed over. If no
    // part is a source clip, 0 is returned with the event's media left unset.
    for (int32_t p = 0; p < parts; ++p) {
      omfCpntObj_t part;
      omfPosition_t at = 0;
      if (omfErr_t st = nested ? omfiNestedScopeGetNextSlot(partIterator.get(), segment, nullptr, &part)
                               : omfiSequenceGetNextCpnt(partIterator.get(), segment, nullptr, &at, &part))
        return st;
      if (!omfiIsASourceClip(file_, part, &s)) continue;
      omfSourceRef_t inner;
      if (omfErr_t st = omfiSourceClipGetInfo(file_, part, nullptr, nullptr, &inner)) return st;
      return ResolveClipSource(part, inner, trackRate, event, subDepth + 1);
    }
    return 0;
  }
  // Reached when no sound track matches the reference's track ID. The event keeps only its name.
  notes_.Note("clip that plays a composition track it does not have (kept without media)", Where());
  return 0;
}

// Reads only the first locator of a file mob, and present stays false when there is none. A NETL
// locator holding a file URL is turned into a local path; one that fails to convert stays as
// written.
int32_t OmfImporter::LocatorPath(omfMobObj_t fileMob, std::string& path, bool& present) {
  present = false;
  omfNumSlots_t count = 0;
  if (omfErr_t s = omfmMobGetNumLocators(file_, fileMob, &count)) return s;
  if (count <= 0) return 0;
  ToolkitIterator iterator(file_);
  if (omfErr_t s = iterator.Alloc()) return s;
  omfLocatorObj_t locator;
  if (omfErr_t s = omfmMobGetNextLocator(iterator.get(), fileMob, &locator)) return s;
  omfClassID_t type;
  char text[1024];
  if (omfErr_t s = omfmLocatorGetInfo(file_, locator, type, 1023, text)) return s;
  path = text;
  std::string decoded;
  if (std::memcmp(type, "NETL", 4) == 0 && FileUrlToPath(path, decoded)) path = decoded;
  present = true;
  return 0;
}

// Locates the file behind a file mob and records it. With no locator the fields stay empty. A file
// not found or skipped is listed as missing and noted. A cancelled search or an unreadable file
// refuses the import. A hit counts as found at its written path, otherwise as relinked.
int32_t OmfImporter::ExternalMedia(omfMobObj_t fileMob, MediaFields& fields) {
  std::string path;
  bool present = false;
  if (int32_t s = LocatorPath(fileMob, path, present)) return s;
  if (!present) return 0;
  // The written path is copied here because FindFile overwrites path with where the file was
  // found.
  const std::string given = path;
  const int32_t search = locator_->FindFile(path);
  if (search == kSearchCancelled) {
    omfRegErr(file_, kImportRefused, ("the search for \"" + given + "\" was cancelled").c_str());
    return kImportRefused;
  }
  if (search != kSearchFound) {
    summary_.missing.insert(given);
    notes_.Note("media file not found or skipped", "\"" + given + "\"");
    return 0;
  }
  if (int32_t facts = locator_->AudioFacts(path, fields.info); facts != 0) {
    omfRegErr(file_, kImportRefused,
              ("the media file \"" + path + "\" is not a WAVE or AIFF file that can be read (status " +
               std::to_string(facts) + ")").c_str());
    return kImportRefused;
  }
  fields.path = path;
  (path == given ? summary_.found : summary_.relinked).insert(path);
  return 0;
}

// Returns 44100/1 whenever the locator, the search or the audio facts fail, or the rate code gives
// no integer Hz. The search uses the locator's caches, so an outcome decided here is reused by
// later clips.
omfRational_t OmfImporter::MediaSampleRate(omfMobObj_t fileMob) {
  omfRational_t rate{44100, 1};
  std::string path;
  bool present = false;
  if (LocatorPath(fileMob, path, present) != 0 || !present) return rate;
  if (locator_->FindFile(path) != kSearchFound) return rate;
  AudioFileInfo info;
  if (locator_->AudioFacts(path, info) != 0) return rate;
  const uint32_t hz = SampleRateHzInteger(static_cast<SampleRateCode>(info.sampleRateCode));
  if (hz != 0) rate.numerator = static_cast<int32_t>(hz);
  return rate;
}

}  // namespace tovak
