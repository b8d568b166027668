/*
 * Turns an OmfInspection gathered by InspectOmf into an indented text listing. A file-local
 * Printer holds only the output stream and walks the inspection from the top down. It prints the
 * file facts, identifications and mob count, then for each mob its start timecode, descriptor,
 * locators and embedded media. After that come each track and its segment tree, one more indent
 * level per nesting step. Warnings come last. InspectOmfFile runs the gathering first and, when
 * that fails, prints only the error text and returns the status.
 */
#include "omf/toolkit/omf_listing.h"

#include <cstdio>
#include <string>

namespace tovak {
namespace {

// Two spaces per level: depth 2 gives four spaces and depth 0 gives none.
void Indent(std::ostream& out, int depth) { out << std::string(static_cast<size_t>(depth) * 2, ' '); }

// Maps a stored fade type code to words for the listing; any code outside 0 to 3 prints as
// "unknown".
const char* FadeTypeName(int64_t type) {
  switch (type) {
    case 0: return "none";
    case 1: return "linear amplitude";
    case 2: return "linear power";
    case 3: return "linear dB";
    default: return "unknown";
  }
}

class Printer {
 public:
  explicit Printer(std::ostream& out) : out_(out) {}

  void File(const OmfInspection& f) {
    out_ << "File: " << f.path << "\n";
    out_ << "Revision: " << (f.is2x ? "OMF 2.x" : "OMF 1.x") << " (code " << f.revisionCode << ")\n";
    out_ << "Container: Bento " << f.bentoVersion << (f.extendedLabel ? " (extended label)" : "") << ", "
         << (f.containerBigEndian ? "big-endian" : "little-endian") << "; OMF values "
         << (f.omfBigEndian ? "MM (big-endian)" : "II (little-endian)") << "\n";
    out_ << "Objects: " << f.objects << ", values " << f.values << "\n";
    for (const OmfIdentification& i : f.identifications)
      out_ << "Identification: " << i.company << " / " << i.product << (i.version.empty() ? "" : " " + i.version)
           << (i.platform.empty() ? "" : " on " + i.platform) << "\n";
    out_ << "Mobs: " << f.mobs.size() << "\n";
    for (const OmfInspectedMob& m : f.mobs) Mob(m);
    for (const std::string& w : f.warnings) out_ << "Warning: " << w << "\n";
  }

 private:
  // Each optional part (start timecode, descriptor fields, media) prints only when present. The
  // mob is passed on to Track and Segment because segment positions are shown as timecode relative
  // to this mob's start timecode.
  void Mob(const OmfInspectedMob& m) {
    out_ << "\n" << (m.kind.empty() ? "" : m.kind + " ") << "mob \"" << m.name << "\" [" << m.cls << " #" << m.object
         << "] MobID " << MobIdText(m.mobID) << "\n";
    if (m.start)
      out_ << "  start timecode " << PositionTimecode(0, m.start->editRate, m.start) << " at " << m.start->timecode.fps
           << " fps" << (m.start->timecode.drop == kOmfTcDrop ? " drop frame" : "") << "\n";
    if (m.descriptor) {
      const OmfInspectedDescriptor& d = *m.descriptor;
      out_ << "  descriptor [" << d.cls << " #" << d.object << "]";
      if (d.sampleRate) out_ << " sample rate " << RatioText(*d.sampleRate);
      if (d.length) out_ << " length " << *d.length;
      if (d.isOmfi) out_ << " IsOMFI " << (*d.isOmfi ? "true" : "false");
      if (d.summaryBytes) out_ << " summary " << *d.summaryBytes << " bytes";
      out_ << "\n";
    }
    for (const OmfInspectedLocator& l : m.locators) out_ << "  locator " << l.type << " \"" << l.path << "\"\n";
    if (m.media) {
      const OmfInspectedMedia& e = *m.media;
      out_ << "  embedded media [" << e.cls << " #" << e.object << "]";
      if (!e.hasData) {
        out_ << " without audio data\n";
      } else {
        out_ << " " << e.bytes << " bytes in " << e.segments << " segment(s)";
        if (e.parsed)
          out_ << ": " << e.channels << " ch, " << e.bitsPerSample << " bit, " << e.sampleRate << " Hz, " << e.frames
               << " frames, samples at byte " << e.dataOffset << "\n";
        else
          out_ << ": " << e.problem << "\n";
      }
    }
    for (const OmfInspectedTrack& t : m.tracks) Track(m, t);
  }

  // A track that could not be read gets a single line with its object number and no segment tree.
  // The label and kind are shown only when a label was stored, with the kind falling back to 0
  // when absent.
  void Track(const OmfInspectedMob& m, const OmfInspectedTrack& t) {
    if (!t.readable) {
      out_ << "  track #" << t.object << ": unreadable\n";
      return;
    }
    out_ << "  track " << t.trackID;
    if (t.label) out_ << " (label " << *t.label << ", kind " << t.trackKind.value_or(0) << ")";
    if (!t.name.empty()) out_ << " \"" << t.name << "\"";
    out_ << " edit rate " << RatioText(t.editRate) << " origin " << t.origin;
    if (t.physicalTrack) out_ << " physical track " << t.physicalTrack;
    out_ << "\n";
    if (t.segment) Segment(m, t, *t.segment, 2);
  }

  // Prints one line for the segment, then its control points and its children one level deeper. A
  // segment with a non-empty cutOff shows only its class and object, with no position, points or
  // children. The position is given as timecode against the mob start and as seconds at the
  // track's edit rate, each only when its helper yields one. The parenthesis is left out when
  // neither does.
  void Segment(const OmfInspectedMob& m, const OmfInspectedTrack& t, const OmfInspectedSegment& s, int depth) {
    Indent(out_, depth);
    if (!s.role.empty()) out_ << s.role << ": ";
    out_ << s.cls << " #" << s.object;
    if (!s.cutOff.empty()) {
      out_ << " not shown (" << s.cutOff << ")\n";
      return;
    }
    out_ << " at " << s.position;
    const std::string tc = PositionTimecode(s.position, t.editRate, m.start);
    const std::optional<double> seconds = PositionSeconds(s.position, t.editRate);
    if (!tc.empty() || seconds) {
      out_ << " (";
      if (!tc.empty()) out_ << tc << (seconds ? ", " : "");
      if (seconds) {
        // snprintf keeps three decimals, so 1.5 seconds prints as "1.500 s", and it cuts the text
        // to the buffer size.
        char text[48];
        std::snprintf(text, sizeof text, "%.3f s", *seconds);
        out_ << text;
      }
      out_ << ")";
    }
    if (s.length) out_ << " length " << *s.length;
    if (s.overlap) out_ << " overlap " << *s.overlap;
    if (!s.dataKind.empty()) out_ << " " << s.dataKind;
    if (!s.name.empty()) out_ << " \"" << s.name << "\"";
    if (s.isClip)
      out_ << " -> mob " << MobIdText(s.sourceID) << " track " << s.sourceTrack << " start " << s.sourceStart;
    if (s.cutPoint) out_ << " cut point " << *s.cutPoint;
    if (!s.effect.empty()) out_ << " " << s.effect;
    if (s.gain) {
      const std::string level = GainText(*s.gain);
      // With GainText text the line reads "gain LEVEL (N/D)"; with empty text it falls back to
      // "gain ratio N/D".
      out_ << " gain " << (level.empty() ? "ratio " + RatioText(*s.gain) : level + " (" + RatioText(*s.gain) + ")");
    }
    if (s.timecode)
      out_ << " start " << s.timecode->startFrame << " fps " << s.timecode->fps
           << (s.timecode->drop == kOmfTcDrop ? " drop" : "");
    if (s.value) out_ << " value " << RatioText(*s.value);
    Fade("fade in", s.fadeIn);
    Fade("fade out", s.fadeOut);
    // "embedded" and "composition" print bare; any other media text is shown in quotes.
    if (!s.media.empty()) out_ << "; media " << (s.media == "embedded" || s.media == "composition" ? s.media : "\"" + s.media + "\"");
    if (!s.missing.empty()) out_ << "; MEDIA MISSING: " << s.missing;
    out_ << "\n";
    for (const OmfInspectedPoint& p : s.points) {
      Indent(out_, depth + 1);
      out_ << "point";
      if (p.time) out_ << " time " << RatioText(*p.time);
      // A decoded value prints as a ratio; otherwise only its byte count is printed, and only when
      // nonzero.
      if (p.value) out_ << " value " << RatioText(*p.value);
      else if (p.valueBytes) out_ << " value of " << p.valueBytes << " bytes";
      out_ << "\n";
    }
    for (const OmfInspectedSegment& child : s.children) Segment(m, t, child, depth + 1);
  }

  // Appends to the current segment line instead of starting a new one, so it must run before
  // Segment writes the closing newline.
  void Fade(const char* what, const std::optional<OmfInspectedFade>& fade) {
    if (!fade) return;
    out_ << "; " << what << " " << fade->length;
    if (fade->type) out_ << " " << FadeTypeName(*fade->type);
  }

  std::ostream& out_;
};

}  // namespace

// A temporary Printer is enough because it keeps no state beyond the stream reference.
void PrintOmfInspection(const OmfInspection& inspection, std::ostream& out) { Printer(out).File(inspection); }

int InspectOmfFile(const std::string& path, std::ostream& out, const MediaFileFinder& finder) {
  OmfInspection inspection;
  std::string error;
  // On failure, only the error text goes to out; nothing of a partly filled inspection is printed.
  if (int status = InspectOmf(path, finder, inspection, error); status != 0) {
    out << error << "\n";
    return status;
  }
  PrintOmfInspection(inspection, out);
  return 0;
}

}  // namespace tovak
