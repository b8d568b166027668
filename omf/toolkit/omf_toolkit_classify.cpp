// Classification calls.
#include "omf/toolkit/omf_handles.h"
#include "omf/toolkit/omf_write_reads.h"
#include "omf/toolkit/omf_toolkit.h"

using namespace tovak::omf;

namespace {

// Reader gives null when the file handle is null or has no reading object level, as with a file
// created for writing. That case reports OM_ERR_FILE_NOT_OPEN and answers false. Otherwise the
// status is OM_ERR_NONE whatever the answer, so false without an error only means the object is
// not of that class.
omfBool ClassTest(omfHdl_t file, omfObject_t object, const char* tag, omfErr_t* status) {
  OmfObjectFile* r = Reader(file);
  if (status) *status = r ? OM_ERR_NONE : OM_ERR_FILE_NOT_OPEN;
  return r && r->IsA(object.id, tag);
}

// The object must first be a mob ("MOBJ") before its kind is compared, so any non-mob object
// answers false.
omfBool MobTest(omfHdl_t file, omfMobObj_t mob, omfMobKind_t kind, omfErr_t* status) {
  OmfObjectFile* r = Reader(file);
  if (status) *status = r ? OM_ERR_NONE : OM_ERR_FILE_NOT_OPEN;
  return r && r->IsA(mob.id, "MOBJ") && r->MobKindOf(mob.id) == kind;
}

// Exact, case-sensitive comparison of a data kind name against each listed name.
bool KindIn(const std::string& name, std::initializer_list<const char*> kinds) {
  for (const char* k : kinds)
    if (name == k) return true;
  return false;
}

}  // namespace

omfBool omfiIsACompositionMob(omfHdl_t f, omfMobObj_t m, omfErr_t* s) { return MobTest(f, m, kOmfCompMob, s); }
omfBool omfiIsAMasterMob(omfHdl_t f, omfMobObj_t m, omfErr_t* s) { return MobTest(f, m, kOmfMasterMob, s); }
omfBool omfiIsAFileMob(omfHdl_t f, omfMobObj_t m, omfErr_t* s) { return MobTest(f, m, kOmfFileMob, s); }
omfBool omfiIsASequence(omfHdl_t f, omfObject_t o, omfErr_t* s) { return ClassTest(f, o, "SEQU", s); }
omfBool omfiIsASourceClip(omfHdl_t f, omfObject_t o, omfErr_t* s) { return ClassTest(f, o, "SCLP", s); }
omfBool omfiIsAFiller(omfHdl_t f, omfObject_t o, omfErr_t* s) { return ClassTest(f, o, "FILL", s); }
omfBool omfiIsATransition(omfHdl_t f, omfObject_t o, omfErr_t* s) { return ClassTest(f, o, "TRAN", s); }
omfBool omfiIsAnEffect(omfHdl_t f, omfObject_t o, omfErr_t* s) { return ClassTest(f, o, "EFFE", s); }
omfBool omfiIsANestedScope(omfHdl_t f, omfObject_t o, omfErr_t* s) { return ClassTest(f, o, "NEST", s); }
omfBool omfiIsAScopeRef(omfHdl_t f, omfObject_t o, omfErr_t* s) { return ClassTest(f, o, "SREF", s); }
omfBool omfiIsATimecodeClip(omfHdl_t f, omfObject_t o, omfErr_t* s) { return ClassTest(f, o, "TCCP", s); }
omfBool omfiIsAConstValue(omfHdl_t f, omfObject_t o, omfErr_t* s) { return ClassTest(f, o, "CVAL", s); }
omfBool omfiIsAVaryValue(omfHdl_t f, omfObject_t o, omfErr_t* s) { return ClassTest(f, o, "VVAL", s); }

omfBool omfiIsSoundKind(omfHdl_t file, omfDDefObj_t dataKind, omfDirectionCode_t match, omfErr_t* status) {
  // Files created for writing are answered by the writer side, before any reader lookup.
  if (IsWriteFile(file)) return WriterIsSoundKind(file, dataKind, status);
  (void)match;  // sound converts only to and from sound
  OmfObjectFile* r = Reader(file);
  if (status) *status = r ? OM_ERR_NONE : OM_ERR_FILE_NOT_OPEN;
  return r && KindIn(r->DataKindName(dataKind.id), {"omfi:data:Sound", "omfi:data:StereoSound"});
}

omfBool omfiIsRationalKind(omfHdl_t file, omfDDefObj_t dataKind, omfDirectionCode_t match, omfErr_t* status) {
  OmfObjectFile* r = Reader(file);
  if (status) *status = r ? OM_ERR_NONE : OM_ERR_FILE_NOT_OPEN;
  if (!r) return false;
  std::string name = r->DataKindName(dataKind.id);
  // For example, omfi:data:Int16 answers true with kOmfConvertTo and false with any other
  // direction.
  if (name == "omfi:data:Rational") return true;
  // Integers convert to a rational (n/1); a rational does not convert back.
  return match == kOmfConvertTo &&
         KindIn(name, {"omfi:data:Int8", "omfi:data:Int16", "omfi:data:Int32", "omfi:data:UInt8",
                       "omfi:data:UInt16", "omfi:data:UInt32"});
}

// Null classID sets OM_ERR_NULL_PARAM and answers false without touching the file.
omfBool omfsIsTypeOf(omfHdl_t file, omfObject_t object, const char* classID, omfErr_t* status) {
  if (IsWriteFile(file)) return WriterIsTypeOf(file, object, classID, status);
  if (!classID) {
    if (status) *status = OM_ERR_NULL_PARAM;
    return false;
  }
  // The tag is padded with spaces to four characters, so "SEQ" becomes "SEQ ", and characters
  // after the fourth are ignored.
  char tag[5] = {' ', ' ', ' ', ' ', 0};
  for (int i = 0; i < 4 && classID[i]; ++i) tag[i] = classID[i];
  return ClassTest(file, object, tag, status);
}

// Several mobs may share a MobID, and the first one MobsWithID lists is returned. With no match
// the answer is false, the status is OM_ERR_NONE and mob is left untouched.
omfBool omfiIsMobInFile(omfHdl_t file, omfUID_t mobID, omfMobObj_t* mob, omfErr_t* status) {
  if (IsWriteFile(file)) return WriterIsMobInFile(file, mobID, mob, status);
  OmfObjectFile* r = Reader(file);
  if (status) *status = r ? OM_ERR_NONE : OM_ERR_FILE_NOT_OPEN;
  if (!r) return false;
  const auto& mobs = r->MobsWithID(mobID);
  if (mobs.empty()) return false;
  if (mob) mob->id = mobs.front();
  return true;
}
