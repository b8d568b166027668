// Iteration calls.
#include <new>

#include "omf/toolkit/omf_handles.h"
#include "omf/toolkit/omf_write_reads.h"
#include "omf/toolkit/omf_toolkit.h"

using namespace tovak::omf;

namespace {

// Starts the walk if the iterator serves another one.
bool Begin(omfIterHdl_t it, IteratorWalk walk, uint32_t owner) {
  // A call for the same walk and owner continues where the last one stopped. Any other walk or
  // owner, including the first use of a fresh iterator, resets the state and returns true so the
  // caller loads the items. Mob walks use owner 0, so an iterator keeps walking mobs even when the
  // search criteria change.
  if (it->walk == walk && it->owner == owner) return false;
  it->walk = walk;
  it->owner = owner;
  // position and overlap are used only by omfiSequenceGetNextCpnt. They are reset with the list so
  // that a new sequence starts at 0.
  it->items.clear();
  it->next = 0;
  it->position = 0;
  it->overlap = 0;
  return true;
}

omfErr_t Count(omfHdl_t file, omfObject_t owner, omfProperty_t property, const char* cls,
               int32_t* count) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!count) return OM_ERR_NULL_PARAM;
  // The owner's class is checked before its array is read, so an object of another class fails
  // with OM_ERR_WRONG_CLASS rather than a read error.
  if (!r->IsA(owner.id, cls)) return OM_ERR_WRONG_CLASS;
  std::vector<uint32_t> items;
  if (omfErr_t s = r->ReadObjRefArray(owner.id, property, &items)) return Fail(file, s, "reading an object array");
  *count = static_cast<int32_t>(items.size());
  return OM_ERR_NONE;
}

// The next element of a walk over an object array.
omfErr_t NextInArray(omfIterHdl_t it, IteratorWalk walk, omfObject_t owner, omfProperty_t property,
                     const char* cls, omfObject_t* out) {
  if (!it) return OM_ERR_NULL_PARAM;
  OmfObjectFile* r = Reader(it->file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!out) return OM_ERR_NULL_PARAM;
  // The class check and the array read happen only when the walk begins; later calls serve the
  // cached ids. Begin records the walk before these checks, so after a failure here the next call
  // on the same owner finds an empty list and returns OM_ERR_NO_MORE_OBJECTS.
  if (Begin(it, walk, owner.id)) {
    if (!r->IsA(owner.id, cls)) return OM_ERR_WRONG_CLASS;
    if (omfErr_t s = r->ReadObjRefArray(owner.id, property, &it->items)) return Fail(it->file, s, "reading an object array");
  }
  // next counts the ids already handed out. Past the end, every further call returns
  // OM_ERR_NO_MORE_OBJECTS until another walk resets it.
  if (it->next >= it->items.size()) return OM_ERR_NO_MORE_OBJECTS;
  out->id = it->items[it->next++];
  return OM_ERR_NONE;
}

}  // namespace

omfErr_t omfiIteratorAlloc(omfHdl_t file, omfIterHdl_t* iterator) {
  // Only a null file is refused here; each iteration call checks the file itself.
  if (!file) return OM_ERR_FILE_NOT_OPEN;
  if (!iterator) return OM_ERR_NULL_PARAM;
  auto* it = new (std::nothrow) omfIterator;
  if (!it) return OM_ERR_NO_MEMORY;
  it->file = file;
  *iterator = it;
  return OM_ERR_NONE;
}

omfErr_t omfiIteratorDispose(omfHdl_t file, omfIterHdl_t iterator) {
  (void)file;
  // Deleting a null iterator does nothing, and the file argument is not needed.
  delete iterator;
  return OM_ERR_NONE;
}

omfErr_t omfiGetNumMobs(omfHdl_t file, omfMobKind_t kind, omfNumSlots_t* count) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!count) return OM_ERR_NULL_PARAM;
  // Primary mobs come from their own list; any other kind is counted by testing each mob.
  if (kind == kOmfPrimaryMob) {
    *count = static_cast<omfNumSlots_t>(r->PrimaryMobs().size());
    return OM_ERR_NONE;
  }
  int32_t n = 0;
  for (uint32_t m : r->Mobs()) n += r->MatchesKind(m, kind) ? 1 : 0;
  *count = n;
  return OM_ERR_NONE;
}

omfErr_t omfiGetNextMob(omfIterHdl_t it, const omfSearchCrit_t* criteria, omfMobObj_t* mob) {
  if (!it || !mob) return OM_ERR_NULL_PARAM;
  OmfObjectFile* r = Reader(it->file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  omfSearchTag_t tag = criteria ? criteria->searchTag : kOmfNoSearch;
  // The candidate list is chosen once, at the start of the walk: the mobs with the wanted ID, the
  // primary list, or all mobs. Later calls keep that first choice.
  if (Begin(it, IteratorWalk::Mobs, 0)) {
    if (tag == kOmfByMobID) it->items = r->MobsWithID(criteria->mobID);
    else if (tag == kOmfByMobKind && criteria->mobKind == kOmfPrimaryMob) it->items = r->PrimaryMobs();
    else it->items = r->Mobs();
  }
  while (it->next < it->items.size()) {
    uint32_t m = it->items[it->next++];
    bool match = true;
    // Each candidate is tested again on every call. An ID search over the MobsWithID list still
    // compares the ID, and a kind search over all mobs is filtered here.
    if (tag == kOmfByMobID) {
      omfUID_t id;
      match = r->MobID(m, &id) == OM_ERR_NONE && id == criteria->mobID;
    } else if (tag == kOmfByMobKind) {
      match = r->MatchesKind(m, criteria->mobKind);
    }
    if (match) {
      mob->id = m;
      return OM_ERR_NONE;
    }
  }
  // An ID search that finds nothing reports OM_ERR_MOB_NOT_FOUND; any other search reports the end
  // of the list.
  return tag == kOmfByMobID ? OM_ERR_MOB_NOT_FOUND : OM_ERR_NO_MORE_OBJECTS;
}

omfErr_t omfiMobGetNumTracks(omfHdl_t file, omfMobObj_t mob, omfNumTracks_t* count) {
  // A file open for writing is answered from the writer's objects; the reader path below applies
  // only to files opened for reading.
  if (IsWriteFile(file)) return WriterMobGetNumTracks(file, mob, count);
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!count) return OM_ERR_NULL_PARAM;
  std::vector<uint32_t> tracks;
  if (omfErr_t s = r->Tracks(mob.id, &tracks)) return Fail(file, s, "reading the tracks of a mob");
  *count = static_cast<omfNumTracks_t>(tracks.size());
  return OM_ERR_NONE;
}

omfErr_t omfiMobGetNextTrack(omfIterHdl_t it, omfMobObj_t mob, const omfSearchCrit_t* criteria,
                             omfMSlotObj_t* track) {
  (void)criteria;
  if (!it || !track) return OM_ERR_NULL_PARAM;
  if (IsWriteFile(it->file)) return WriterMobGetNextTrack(it, mob, track);
  OmfObjectFile* r = Reader(it->file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (Begin(it, IteratorWalk::Tracks, mob.id)) {
    if (omfErr_t s = r->Tracks(mob.id, &it->items)) return Fail(it->file, s, "reading the tracks of a mob");
  }
  if (it->next >= it->items.size()) return OM_ERR_NO_MORE_OBJECTS;
  track->id = it->items[it->next++];
  return OM_ERR_NONE;
}

omfErr_t omfiSequenceGetNumCpnts(omfHdl_t file, omfSegObj_t sequence, int32_t* count) {
  return Count(file, sequence, OMFI_SEQU_Components, "SEQU", count);
}

omfErr_t omfiSequenceGetNextCpnt(omfIterHdl_t it, omfSegObj_t sequence, const omfSearchCrit_t* criteria,
                                 omfPosition_t* offset, omfCpntObj_t* component) {
  (void)criteria;
  omfObject_t c;
  if (omfErr_t s = NextInArray(it, IteratorWalk::Components, sequence, OMFI_SEQU_Components, "SEQU", &c))
    return s;
  OmfObjectFile* r = Reader(it->file);
  int64_t length = 0;
  // Every component's length is read, since the running position depends on it.
  if (omfErr_t s = r->LengthOf(c.id, &length)) return Fail(it->file, s, "reading the length of a component");
  // A transition overlaps the segments on both sides: it starts its length
  // before the running position; the segment after it is reported where it
  // would start without the overlap.
  omfPosition_t at;
  // Example with filler 10, transition 4, filler 8. The first filler is reported at 0 and position
  // becomes 10. The transition moves position back to 6, is reported at 6 and sets overlap to 4.
  // The second filler is reported at 6 + 4 = 10, position becomes 14, and overlap returns to 0.
  if (r->IsA(c.id, "TRAN")) {
    it->position -= length;
    at = it->position;
    it->overlap = length;
  } else {
    at = it->position + it->overlap;
    it->position += length;
    it->overlap = 0;
  }
  // offset is optional; the position advances whether or not it is asked for.
  if (offset) *offset = at;
  *component = c;
  return OM_ERR_NONE;
}

omfErr_t omfiNestedScopeGetNumSlots(omfHdl_t file, omfSegObj_t scope, omfNumSlots_t* count) {
  return Count(file, scope, OMFI_NEST_Slots, "NEST", count);
}

omfErr_t omfiNestedScopeGetNextSlot(omfIterHdl_t it, omfSegObj_t scope, const omfSearchCrit_t* criteria,
                                    omfSegObj_t* slot) {
  (void)criteria;
  return NextInArray(it, IteratorWalk::NestSlots, scope, OMFI_NEST_Slots, "NEST", slot);
}

omfErr_t omfiEffectGetNumSlots(omfHdl_t file, omfEffObj_t effect, omfNumSlots_t* count) {
  return Count(file, effect, OMFI_EFFE_EffectSlots, "EFFE", count);
}

omfErr_t omfiEffectGetNextSlot(omfIterHdl_t it, omfEffObj_t effect, const omfSearchCrit_t* criteria,
                               omfESlotObj_t* slot) {
  (void)criteria;
  return NextInArray(it, IteratorWalk::EffectSlots, effect, OMFI_EFFE_EffectSlots, "EFFE", slot);
}

omfErr_t omfiVaryValueGetNumPoints(omfHdl_t file, omfSegObj_t value, int32_t* count) {
  return Count(file, value, OMFI_VVAL_PointList, "VVAL", count);
}

omfErr_t omfiVaryValueGetNextPoint(omfIterHdl_t it, omfSegObj_t value, const omfSearchCrit_t* criteria,
                                   omfCtlPtObj_t* point) {
  (void)criteria;
  return NextInArray(it, IteratorWalk::Points, value, OMFI_VVAL_PointList, "VVAL", point);
}

omfErr_t omfmMobGetNumLocators(omfHdl_t file, omfMobObj_t mob, omfNumSlots_t* count) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!count) return OM_ERR_NULL_PARAM;
  *count = 0;
  uint32_t mdes = 0;
  // A mob without a media descriptor has no locators: the count is 0 and the call succeeds.
  if (r->MediaDescriptor(mob.id, &mdes) != OM_ERR_NONE) return OM_ERR_NONE;
  std::vector<uint32_t> locators;
  if (omfErr_t s = r->ReadObjRefArray(mdes, OMFI_MDES_Locator, &locators)) return Fail(file, s, "reading locators");
  *count = static_cast<omfNumSlots_t>(locators.size());
  return OM_ERR_NONE;
}

omfErr_t omfmMobGetNextLocator(omfIterHdl_t it, omfMobObj_t mob, omfLocatorObj_t* locator) {
  if (!it || !locator) return OM_ERR_NULL_PARAM;
  OmfObjectFile* r = Reader(it->file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (Begin(it, IteratorWalk::Locators, mob.id)) {
    uint32_t mdes = 0;
    // Without a media descriptor the list stays empty, so the first call returns
    // OM_ERR_NO_MORE_OBJECTS.
    if (r->MediaDescriptor(mob.id, &mdes) == OM_ERR_NONE) {
      if (omfErr_t s = r->ReadObjRefArray(mdes, OMFI_MDES_Locator, &it->items)) return Fail(it->file, s, "reading locators");
    }
  }
  if (it->next >= it->items.size()) return OM_ERR_NO_MORE_OBJECTS;
  locator->id = it->items[it->next++];
  return OM_ERR_NONE;
}

omfErr_t omfiGetNextProperty(omfIterHdl_t it, omfObject_t object, omfProperty_t* property, omfType_t* type) {
  if (!it || !property) return OM_ERR_NULL_PARAM;
  OmfObjectFile* r = Reader(it->file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (Begin(it, IteratorWalk::Properties, object.id)) {
    // The object's existence is checked only when the walk begins.
    if (!r->container().HasObject(object.id)) return OM_ERR_BAD_OBJECT;
  }
  // The values are fetched afresh on each call. next indexes into that whole list, skipped entries
  // included, so it stays meaningful only while the object's values do not change.
  auto values = r->container().ObjectValues(object.id);
  // Skip the container's own bookkeeping properties.
  while (it->next < values.size() &&
         (values[it->next].property < kBentoFirstUserId || values[it->next].damaged))
    ++it->next;
  if (it->next >= values.size()) return OM_ERR_NO_MORE_OBJECTS;
  const BentoValue& v = values[it->next++];
  *property = r->PropertyNumber(v.property);
  if (type) *type = static_cast<omfType_t>(v.type);
  return OM_ERR_NONE;
}
