/*
 * Builds the JSON form of an inspection listing, for an OMF file or an ADL file. The OMF side
 * walks mobs, their tracks and each track's segment tree, converting positions to timecode and
 * seconds with the track's edit rate. The ADL side lists tracks, sources, events and gain points,
 * giving each position as samples plus the timecode the ADL would show. Optional fields are
 * written only when present.
 */
#include "host/listing_json.h"

#include <cmath>

#include "bytes/utf8_text.h"
#include "platform/regular_file.h"
#include "time/frame_rate.h"
#include "time/sample_rate.h"
#include "time/timecode.h"

namespace tovak::host {

namespace {

// Seconds to the microsecond: enough for a sample at any audio rate to be
// told apart from its neighbours, and stable to compare.
double RoundedSeconds(double seconds) { return std::round(seconds * 1e6) / 1e6; }

Json Fade(const OmfInspectedFade& fade) {
  Json j;
  j["length"] = fade.length;
  // The type key appears only when the fade records one.
  if (fade.type) j["type"] = *fade.type;
  return j;
}

Json Segment(const OmfInspectedMob& mob, const OmfInspectedTrack& track, const OmfInspectedSegment& s) {
  Json j;
  if (!s.role.empty()) j["role"] = s.role;
  j["class"] = s.cls;
  j["object"] = s.object;
  // A cut-off segment records only its role, class, object and cut-off text, and nothing below it
  // is walked.
  if (!s.cutOff.empty()) {
    j["cut_off"] = s.cutOff;
    return j;
  }
  j["position"] = s.position;
  // The timecode key is left out when PositionTimecode returns empty text, and seconds likewise
  // when PositionSeconds has no value. Seconds are rounded to the microsecond, so 1.0000004 is
  // written as 1.
  if (std::string tc = PositionTimecode(s.position, track.editRate, mob.start); !tc.empty()) j["timecode"] = tc;
  if (auto seconds = PositionSeconds(s.position, track.editRate)) j["seconds"] = RoundedSeconds(*seconds);
  if (s.length) j["length"] = *s.length;
  if (s.overlap) j["overlap"] = *s.overlap;
  if (!s.dataKind.empty()) j["data_kind"] = s.dataKind;
  if (!s.name.empty()) j["name"] = s.name;
  if (s.isClip) j["source"] = {{"mob_id", MobIdText(s.sourceID)}, {"track", s.sourceTrack}, {"start", s.sourceStart}};
  if (s.fadeIn) j["fade_in"] = Fade(*s.fadeIn);
  if (s.fadeOut) j["fade_out"] = Fade(*s.fadeOut);
  if (!s.media.empty()) j["media"] = s.media;
  if (!s.missing.empty()) j["media_missing"] = s.missing;
  if (s.cutPoint) j["cut_point"] = *s.cutPoint;
  if (!s.effect.empty()) j["effect"] = s.effect;
  if (s.gain) {
    j["gain_ratio"] = RatioText(*s.gain);
    if (std::string db = GainText(*s.gain); !db.empty()) j["gain"] = db;
  }
  if (s.timecode)
    j["timecode_clip"] = {{"start_frame", s.timecode->startFrame},
                          {"fps", s.timecode->fps},
                          {"drop", s.timecode->drop == kOmfTcDrop}};
  if (s.value) j["value"] = RatioText(*s.value);
  if (!s.points.empty()) {
    Json points = Json::array();
    for (const OmfInspectedPoint& p : s.points) {
      Json point = Json::object();
      // A point's value is written as a ratio when present, otherwise as value_bytes when that is
      // set.
      if (p.time) point["time"] = RatioText(*p.time);
      if (p.value) point["value"] = RatioText(*p.value);
      else if (p.valueBytes) point["value_bytes"] = p.valueBytes;
      points.push_back(std::move(point));
    }
    j["points"] = std::move(points);
  }
  if (!s.children.empty()) {
    Json children = Json::array();
    // Children are converted recursively with the same mob and track, so their positions use the
    // enclosing track's edit rate and the mob's start.
    for (const OmfInspectedSegment& child : s.children) children.push_back(Segment(mob, track, child));
    j["children"] = std::move(children);
  }
  return j;
}

Json Track(const OmfInspectedMob& mob, const OmfInspectedTrack& t) {
  Json j;
  j["object"] = t.object;
  // An unreadable track keeps only its object and readable set to false; readable tracks have no
  // readable key.
  if (!t.readable) {
    j["readable"] = false;
    return j;
  }
  j["track_id"] = t.trackID;
  if (t.label) j["label"] = *t.label;
  if (t.trackKind) j["track_kind"] = *t.trackKind;
  if (!t.name.empty()) j["name"] = t.name;
  j["edit_rate"] = RatioText(t.editRate);
  j["origin"] = t.origin;
  if (t.physicalTrack) j["physical_track"] = t.physicalTrack;
  if (t.segment) j["segment"] = Segment(mob, t, *t.segment);
  return j;
}

Json Mob(const OmfInspectedMob& m) {
  Json j;
  j["object"] = m.object;
  j["class"] = m.cls;
  // kind is null rather than absent when empty, so every mob has the key.
  j["kind"] = m.kind.empty() ? Json(nullptr) : Json(m.kind);
  j["name"] = m.name;
  j["mob_id"] = MobIdText(m.mobID);
  // The mob's start timecode is the timecode of position 0 at its start's edit rate.
  if (m.start)
    j["start_timecode"] = {{"timecode", PositionTimecode(0, m.start->editRate, m.start)},
                           {"fps", m.start->timecode.fps},
                           {"drop", m.start->timecode.drop == kOmfTcDrop}};
  if (m.descriptor) {
    const OmfInspectedDescriptor& d = *m.descriptor;
    Json desc;
    desc["object"] = d.object;
    desc["class"] = d.cls;
    if (d.sampleRate) desc["sample_rate"] = RatioText(*d.sampleRate);
    if (d.length) desc["length"] = *d.length;
    if (d.isOmfi) desc["is_omfi"] = *d.isOmfi;
    if (d.summaryBytes) desc["summary_bytes"] = *d.summaryBytes;
    j["descriptor"] = std::move(desc);
  }
  if (!m.locators.empty()) {
    Json locators = Json::array();
    for (const OmfInspectedLocator& l : m.locators)
      locators.push_back({{"type", l.type}, {"path", l.path}});
    j["locators"] = std::move(locators);
  }
  if (m.media) {
    const OmfInspectedMedia& e = *m.media;
    Json media;
    media["object"] = e.object;
    media["class"] = e.cls;
    media["has_data"] = e.hasData;
    // Size fields appear only when there is data, and then either the parsed audio fields or the
    // problem text.
    if (e.hasData) {
      media["bytes"] = e.bytes;
      media["segments"] = e.segments;
      if (e.parsed) {
        media["channels"] = e.channels;
        media["bits_per_sample"] = e.bitsPerSample;
        media["sample_rate"] = e.sampleRate;
        media["frames"] = e.frames;
        media["data_offset"] = e.dataOffset;
      } else {
        media["problem"] = e.problem;
      }
    }
    j["embedded_media"] = std::move(media);
  }
  Json tracks = Json::array();
  for (const OmfInspectedTrack& t : m.tracks) tracks.push_back(Track(m, t));
  j["tracks"] = std::move(tracks);
  return j;
}

// An ADL position: samples, and the timecode the file would show (a
// position before zero reads as the time that far before midnight).
Json AdlPosition(uint64_t samples, FrameRateCode frameRate, SampleRateCode sampleRate) {
  // Positions are stored unsigned; reinterpreted as signed, a value above the signed maximum is a
  // position before zero.
  const auto position = static_cast<int64_t>(samples);
  uint64_t shown = samples;
  if (position < 0) {
    // A negative position shows as that far before the end of a timecode day: 10 samples back
    // shows as a day minus 10, and a day or more back shows 0.
    const uint64_t day = SamplesPerTimecodeDay(frameRate, sampleRate);
    const uint64_t back = 0 - samples;
    shown = day > back ? day - back : 0;
  }
  char text[kAdlTimecodeBufferSize];
  SamplesToAdlTimecode(shown, frameRate, sampleRate, text);
  // The samples key keeps the signed position, not the wrapped one.
  return {{"samples", position}, {"timecode", text}};
}

}  // namespace

Json OmfInspectionJson(const OmfInspection& f) {
  Json j;
  j["format"] = "OMF";
  j["file"] = EscapeInvalidUtf8(f.path);
  j["revision"] = f.is2x ? "2.x" : "1.x";
  j["revision_code"] = f.revisionCode;
  j["bento_version"] = f.bentoVersion;
  j["extended_label"] = f.extendedLabel;
  j["container_byte_order"] = f.containerBigEndian ? "big-endian" : "little-endian";
  j["omf_byte_order"] = f.omfBigEndian ? "big-endian" : "little-endian";
  j["objects"] = f.objects;
  j["values"] = f.values;
  Json idents = Json::array();
  for (const OmfIdentification& i : f.identifications)
    idents.push_back({{"company", i.company}, {"product", i.product}, {"version", i.version}, {"platform", i.platform}});
  j["identifications"] = std::move(idents);
  Json mobs = Json::array();
  for (const OmfInspectedMob& m : f.mobs) mobs.push_back(Mob(m));
  j["mobs"] = std::move(mobs);
  j["warnings"] = f.warnings;
  return j;
}

Json AdlInspectionJson(const std::string& path, const Project& project, const SourceList& sources,
                       const std::vector<std::string>& warnings) {
  const FrameRateCode frameRate = GetFrameRateCode(project);
  const auto sampleRate = static_cast<SampleRateCode>(GetSampleRateCode(project));
  // Every ADL position below goes through AdlPosition with the project's frame and sample rates.
  const auto at = [&](uint64_t samples) { return AdlPosition(samples, frameRate, sampleRate); };
  Json j;
  j["format"] = "ADL";
  j["file"] = EscapeInvalidUtf8(path);
  j["title"] = EscapeInvalidUtf8(GetTitle(project));
  j["sample_rate"] = SampleRateToken(sampleRate);
  j["frame_rate"] = NominalFramesPerSecond(frameRate);
  Json tracks = Json::array();
  // Track numbers are written one-based.
  for (const auto& track : project.tracks)
    tracks.push_back({{"track", track->index + 1},
                      {"name", EscapeInvalidUtf8(track->name)},
                      {"events", track->events.size()},
                      {"gain_points", track->gainCount}});
  j["tracks"] = std::move(tracks);
  Json list = Json::array();
  // exists is checked on disk at listing time, not taken from the ADL.
  for (const auto& source : sources.sources)
    list.push_back({{"index", source->index},
                    {"path", EscapeInvalidUtf8(source->path)},
                    {"exists", IsRegularFile(source->path)},
                    {"time_reference", at(source->timeReference)},
                    {"channels", source->channelCount},
                    {"embedded", source->embedded != 0}});
  j["sources"] = std::move(list);
  Json events = Json::array();
  for (const auto& track : project.tracks)
    for (const auto& event : track->events) {
      const Event& e = *event;
      Json ev;
      ev["id"] = e.id;
      // Any kind other than kEventTransition is listed as a clip.
      ev["kind"] = e.kind == kEventTransition ? "transition" : "clip";
      ev["track"] = e.track + 1;
      ev["name"] = EscapeInvalidUtf8(e.name);
      ev["timeline_in"] = at(e.destination);
      // timeline_out is computed as destination plus length.
      ev["timeline_out"] = at(e.destination + e.length);
      ev["source"] = e.sourceIndex;
      const Source* source = FindSource(sources, e.sourceIndex);
      // The event's own source path wins. The source list's path is used only when the event has
      // none and its source index is found; otherwise the empty path stays.
      ev["source_path"] = EscapeInvalidUtf8(!e.sourcePath.empty() || !source ? e.sourcePath : source->path);
      ev["source_in"] = at(e.sourceOffset);
      ev["fade_in"] = e.fadeInLength;
      ev["fade_out"] = e.fadeOutLength;
      // Gains are stored in hundredths of a decibel: -350 is written as -3.5.
      ev["gain_db"] = e.gain / 100.0;
      events.push_back(std::move(ev));
    }
  j["events"] = std::move(events);
  Json points = Json::array();
  for (const auto& track : project.tracks) {
    const GainPoint* list = GetGainPoints(project, track->index);
    // A track's points are listed only when GetGainPoints has a list and FindTrack maps the index
    // back to this very track object.
    if (!list || FindTrack(project, track->index) != track.get()) continue;
    // gainCount bounds how many entries of the list are read.
    for (uint16_t k = 0; k < track->gainCount; ++k)
      points.push_back({{"track", track->index + 1}, {"position", at(list[k].position)}, {"gain_db", list[k].level / 100.0}});
  }
  j["gain_points"] = std::move(points);
  Json texts = Json::array();
  for (const std::string& warning : warnings) texts.push_back(EscapeInvalidUtf8(warning));
  j["warnings"] = std::move(texts);
  return j;
}

}  // namespace tovak::host
