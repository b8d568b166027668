// Property reads by number, and conversions.
#include <cctype>
#include <cstring>
#include <limits>

#include "omf/toolkit/omf_handles.h"
#include "omf/toolkit/omf_write_reads.h"
#include "omf/toolkit/omf_toolkit.h"

using namespace tovak::omf;

namespace {

// Reads a property as a 64-bit integer and accepts it only inside [lo, hi]. Each integer reader of
// this file passes its own range. A failed read or an out-of-range value is recorded on the file
// through Fail, with the property's name in the detail.
omfErr_t ReadFitting(omfHdl_t file, omfObject_t object, omfProperty_t property, int64_t lo, int64_t hi, int64_t* out) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!out) return OM_ERR_NULL_PARAM;
  if (omfErr_t s = r->ReadInteger(object.id, property, out)) return Fail(file, s, "reading " + r->PropertyName(property));
  if (*out < lo || *out > hi) return Fail(file, OM_ERR_INT_OVERFLOW, r->PropertyName(property) + " does not fit");
  return OM_ERR_NONE;
}

}  // namespace

// A file created for writing is answered by its writer, whose 16-bit range stops at INT16_MAX.
// From a file being read, a stored 40000 passes the range check and the cast turns it into -25536.
omfErr_t omfsReadInt16(omfHdl_t file, omfObject_t object, omfProperty_t property, int16_t* data) {
  if (IsWriteFile(file)) return WriterReadInt16(file, object, property, data);
  int64_t v = 0;
  if (!data) return OM_ERR_NULL_PARAM;
  // 16-bit properties such as labels are read as they are stored; an
  // unsigned 16-bit value keeps its bits.
  if (omfErr_t s = ReadFitting(file, object, property, INT16_MIN, UINT16_MAX, &v)) return s;
  *data = static_cast<int16_t>(v);
  return OM_ERR_NONE;
}

// Takes values from INT32_MIN to UINT32_MAX, so a stored 4294967295 lands in the int32_t as -1.
// Files created for writing go to WriterReadInt32 instead.
omfErr_t omfsReadInt32(omfHdl_t file, omfObject_t object, omfProperty_t property, int32_t* data) {
  if (IsWriteFile(file)) return WriterReadInt32(file, object, property, data);
  int64_t v = 0;
  if (!data) return OM_ERR_NULL_PARAM;
  if (omfErr_t s = ReadFitting(file, object, property, INT32_MIN, UINT32_MAX, &v)) return s;
  *data = static_cast<int32_t>(v);
  return OM_ERR_NONE;
}

// Any stored integer width is accepted: zero gives false and every other value gives true.
omfErr_t omfsReadBoolean(omfHdl_t file, omfObject_t object, omfProperty_t property, omfBool* data) {
  int64_t v = 0;
  if (!data) return OM_ERR_NULL_PARAM;
  if (omfErr_t s = ReadFitting(file, object, property, INT64_MIN, INT64_MAX, &v)) return s;
  *data = v != 0;
  return OM_ERR_NONE;
}

// Fail returns the status unchanged and records it only when it is not OM_ERR_NONE, so a
// successful read passes straight through with nothing recorded.
omfErr_t omfsReadClassID(omfHdl_t file, omfObject_t object, omfProperty_t property, omfClassID_t data) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!data) return OM_ERR_NULL_PARAM;
  return Fail(file, r->ReadClassID(object.id, property, data), "reading a class ID");
}

omfErr_t omfsReadRational(omfHdl_t file, omfObject_t object, omfProperty_t property, omfRational_t* data) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!data) return OM_ERR_NULL_PARAM;
  return Fail(file, r->ReadRational(object.id, property, data), "reading " + r->PropertyName(property));
}

omfErr_t omfsReadExactEditRate(omfHdl_t file, omfObject_t object, omfProperty_t property, omfRational_t* data) {
  return omfsReadRational(file, object, property, data);
}

// The referenced ID is checked against the container, so a returned handle always names an object
// the file holds. data is left untouched on any failure.
omfErr_t omfsReadObjRef(omfHdl_t file, omfObject_t object, omfProperty_t property, omfObject_t* data) {
  if (IsWriteFile(file)) return WriterReadObjRef(file, object, property, data);
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!data) return OM_ERR_NULL_PARAM;
  uint32_t id = 0;
  if (omfErr_t s = r->ReadObjRef(object.id, property, &id)) return Fail(file, s, "reading " + r->PropertyName(property));
  if (!r->container().HasObject(id)) return Fail(file, OM_ERR_BAD_OBJECT, "a reference names no object of the file");
  data->id = id;
  return OM_ERR_NONE;
}

// index is 1-based, so 1 names the first element. The whole array is read again on each call, so
// walking n elements costs n full reads.
omfErr_t omfsGetNthObjRefArray(omfHdl_t file, omfObject_t object, omfProperty_t property, omfObject_t* data,
                               int32_t index) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!data) return OM_ERR_NULL_PARAM;
  std::vector<uint32_t> items;
  if (omfErr_t s = r->ReadObjRefArray(object.id, property, &items)) return Fail(file, s, "reading " + r->PropertyName(property));
  // Index 0, a negative index and one past the size all fail here.
  if (index < 1 || static_cast<size_t>(index) > items.size())
    return Fail(file, OM_ERR_NO_SUCH_ELEMENT, r->PropertyName(property) + " has no element " + std::to_string(index));
  if (!r->container().HasObject(items[static_cast<size_t>(index - 1)]))
    return Fail(file, OM_ERR_BAD_OBJECT, "a reference names no object of the file");
  data->id = items[static_cast<size_t>(index - 1)];
  return OM_ERR_NONE;
}

// Both wrappers pass the usage-code and track-type pointers straight to the 32-bit and 16-bit
// integer readers.
omfErr_t omfsReadUsageCodeType(omfHdl_t file, omfObject_t object, omfProperty_t property, omfUsageCode_t* data) {
  return omfsReadInt32(file, object, property, data);
}

omfErr_t omfsReadTrackType(omfHdl_t file, omfObject_t object, omfProperty_t property, omfTrackType_t* data) {
  return omfsReadInt16(file, object, property, data);
}

omfErr_t omfsReadUID(omfHdl_t file, omfObject_t object, omfProperty_t property, omfUID_t* data) {
  if (IsWriteFile(file)) return WriterReadUID(file, object, property, data);
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!data) return OM_ERR_NULL_PARAM;
  return Fail(file, r->ReadUID(object.id, property, data), "reading " + r->PropertyName(property));
}

// --- conversions ---------------------------------------------------------------

omfErr_t omfiConvertEditRate(omfRational_t srcRate, omfPosition_t srcPosition, omfRational_t destRate,
                             omfRounding_t rounding, omfPosition_t* destPosition) {
  // No rate part may be zero. Negative parts are allowed, and their sign is folded into den below.
  if (!destPosition) return OM_ERR_NULL_PARAM;
  if (srcRate.numerator == 0 || srcRate.denominator == 0 || destRate.numerator == 0 || destRate.denominator == 0)
    return OM_ERR_ZERO_RATE;
  // position x (destNum / destDen) / (srcNum / srcDen), exactly.
  __int128 num = static_cast<__int128>(srcPosition) * destRate.numerator * srcRate.denominator;
  // Both products are formed in __int128, so the exact quotient can be checked against the int64_t
  // range at the end.
  __int128 den = static_cast<__int128>(destRate.denominator) * srcRate.numerator;
  // With den made positive, rem takes the sign of num, so the rounding tests below only need to
  // look at num's sign.
  if (den < 0) {
    num = -num;
    den = -den;
  }
  // C++ division truncates toward zero, and only an inexact quotient is rounded; any other
  // rounding value keeps the truncated quotient. Example: position 100 from 24/1 to 25/1 gives num
  // 2500, den 24, q 104 and rem 4.
  __int128 q = num / den, rem = num % den;
  if (rem != 0) {
    // Truncation already floors positive values and ceils negative ones, so only the other sign
    // moves. In the example, ceiling gives 105 and floor keeps 104.
    if (rounding == kOmfRoundFloor && num < 0) q -= 1;
    else if (rounding == kOmfRoundCeiling && num > 0) q += 1;
    else if (rounding == kOmfRoundNearest) {
      // Halves round away from zero: twice the remainder reaching den means the fraction is at
      // least 0.5. In the example 8 < 24, so nearest keeps 104.
      __int128 twice = (rem < 0 ? -rem : rem) * 2;
      if (twice >= den) q += num < 0 ? -1 : 1;
    }
  }
  // A result outside int64_t leaves destPosition unchanged.
  if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min()) return OM_ERR_INT_OVERFLOW;
  *destPosition = static_cast<omfPosition_t>(q);
  return OM_ERR_NONE;
}

// Accepts INT32_MIN through UINT32_MAX. Values above INT32_MAX keep their low 32 bits, so
// 4294967295 becomes -1 and 2147483648 becomes INT32_MIN.
omfErr_t omfsTruncInt64toInt32(omfInt64 value, int32_t* result) {
  if (!result) return OM_ERR_NULL_PARAM;
  if (value < INT32_MIN || value > static_cast<omfInt64>(UINT32_MAX)) return OM_ERR_INT_OVERFLOW;
  *result = static_cast<int32_t>(static_cast<uint32_t>(value));
  return OM_ERR_NONE;
}

// Parses exactly four fields, hh:mm:ss:ff, each of one to four digits, into a frame count from
// zero. Example: "00:01:00;02" at 30000/1001 gives fps 30 and 1802 nominal frames; 2 are dropped,
// so startFrame is 1800.
omfErr_t omfsStringToTimecode(const char* text, omfRational_t frameRate, omfTimecode_t* timecode) {
  if (!text || !timecode) return OM_ERR_NULL_PARAM;
  if (frameRate.numerator <= 0 || frameRate.denominator <= 0) return OM_ERR_ZERO_RATE;
  int fields[4] = {0, 0, 0, 0};
  int n = 0;
  bool drop = false;
  const char* p = text;
  // A digit must open every field. A fifth digit in a row is not a separator, so it fails.
  while (n < 4) {
    if (!std::isdigit(static_cast<unsigned char>(*p))) return OM_ERR_BAD_TIMECODE;
    int v = 0, digits = 0;
    while (std::isdigit(static_cast<unsigned char>(*p)) && digits < 4) v = v * 10 + (*p++ - '0'), ++digits;
    fields[n++] = v;
    if (n == 4) break;
    // Only the separator before the frames field sets drop. A ';' or '.' anywhere else is taken as
    // a plain separator.
    if (*p == ';' || *p == '.') drop = n == 3 ? true : drop;
    else if (*p != ':') return OM_ERR_BAD_TIMECODE;
    ++p;
  }
  // Nothing may follow the frames field.
  if (*p != '\0') return OM_ERR_BAD_TIMECODE;
  // Nominal rate: 29.97 counts as 30.
  int fps = static_cast<int>((static_cast<int64_t>(frameRate.numerator) + frameRate.denominator - 1) / frameRate.denominator);
  // Hours are bounded only by their four digits. Minutes and seconds stop at 59, and frames at one
  // below the nominal rate.
  if (fields[1] > 59 || fields[2] > 59 || fields[3] >= fps) return OM_ERR_BAD_TIMECODE;
  int64_t frames = ((int64_t{fields[0]} * 60 + fields[1]) * 60 + fields[2]) * fps + fields[3];
  if (drop) {
    // Drop-frame numbering skips frames 0 and 1 of every minute except each tenth.
    int64_t minutes = int64_t{fields[0]} * 60 + fields[1];
    // 30 fps gives 2 per minute and 60 fps gives 4; 25 fps gives 1.
    int64_t dropPerMinute = fps / 15;
    // minutes / 10 counts the tenth minutes, which keep their frames.
    frames -= dropPerMinute * (minutes - minutes / 10);
  }
  timecode->startFrame = frames;
  timecode->drop = drop ? kOmfTcDrop : kOmfTcNonDrop;
  timecode->fps = static_cast<uint16_t>(fps);
  return OM_ERR_NONE;
}

omfErr_t CvtTrackNumtoID(omfHdl_t file, omfUID_t mobID, int16_t trackLabel, omfTrackType_t trackKind,
                         omfTrackID_t* trackID) {
  // Files being written use the writer's lookup. For a 2.x file being read, the label itself is
  // the track ID.
  if (IsWriteFile(file)) return WriterCvtTrackNumtoID(file, mobID, trackLabel, trackKind, trackID);
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!trackID) return OM_ERR_NULL_PARAM;
  if (r->is2x()) {
    *trackID = static_cast<omfTrackID_t>(trackLabel);
    return OM_ERR_NONE;
  }
  // Only the first mob with that MobID is searched.
  const auto& mobs = r->MobsWithID(mobID);
  if (mobs.empty()) return Fail(file, OM_ERR_MOB_NOT_FOUND, "no mob with that MobID");
  return Fail(file, r->TrackIDForLabel(mobs.front(), trackKind, trackLabel, trackID), "no track with that label and kind");
}
