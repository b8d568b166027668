/*
 * Holds one static table that gives, for each property number of omf_properties.h, the name a 1.x
 * file uses, the name a 2.x file uses and a further spelling seen in files, with null where a
 * revision has no such name. FindPropertyNames answers for one number by scanning that table, and
 * PropertyTable hands out the whole array with its row count so callers can build their own
 * lookups. On the writing side, OmfWriteFile::Prop takes name2x or name1x from the row by the
 * file's revision, resolves it to a container property id and caches that id per number. Because
 * of that cache, the scan runs once per number per file.
 */
#include "omf/objects/omf_property_table.h"

#include <iterator>

namespace tovak::omf {
namespace {

// Each row is {number, 1.x name, 2.x name, alternate}. A null name makes Prop return id 0, and Put
// then writes nothing. For example, OMFI_TRAN_Effect in a 1.x file resolves to 0 and is silently
// skipped. Several numbers share one 1.x name: OMFI_CPNT_Name and OMFI_MOBJ_Name both give
// "OMFI:CPNT:Name", and OMFI_TRKG_Tracks and OMFI_MOBJ_Slots both give "OMFI:TRKG:Tracks". Looking
// up a name to get back a number therefore has no single answer in 1.x.
const PropertyNames kTable[] = {
    {OMFI_ObjID, "OMFI:ObjID", nullptr, nullptr},
    {OMFI_CPNT_TrackKind, "OMFI:CPNT:TrackKind", nullptr, nullptr},
    {OMFI_CPNT_Name, "OMFI:CPNT:Name", nullptr, nullptr},
    {OMFI_MDFL_SampleRate, "OMFI:MDFL:SampleRate", "OMFI:MDFL:SampleRate", nullptr},
    {OMFI_MDFL_Length, "OMFI:MDFL:Length", "OMFI:MDFL:Length", nullptr},
    {OMFI_MOBJ_MobID, "OMFI:MOBJ:MobID", "OMFI:MOBJ:MobID", nullptr},
    {OMFI_MOBJ_UsageCode, "OMFI:MOBJ:UsageCode", nullptr, nullptr},
    {OMFI_MOBJ_PhysicalMedia, "OMFI:MOBJ:PhysicalMedia", nullptr, nullptr},
    {OMFI_TRAK_LabelNumber, "OMFI:TRAK:LabelNumber", nullptr, nullptr},
    {OMFI_TRAK_TrackComponent, "OMFI:TRAK:TrackComponent", nullptr, nullptr},
    {OMFI_TRAN_CutPoint, "OMFI:TRAN:CutPoint", "OMFI:TRAN:CutPoint", nullptr},
    {OMFI_TRAN_Effect, nullptr, "OMFI:TRAN:Effect", nullptr},
    {OMFI_TRKG_Tracks, "OMFI:TRKG:Tracks", nullptr, nullptr},
    {OMFI_EFFE_EffectKind, nullptr, "OMFI:EFFE:EffectKind", nullptr},
    {OMFI_OOBJ_ObjClass, nullptr, "OMFI:OOBJ:ObjClass", nullptr},
    {OMFI_SMOB_MediaDescription, nullptr, "OMFI:SMOB:MediaDescription", nullptr},

    {OMFI_HEAD_ByteOrder, "OMFI:ByteOrder", "OMFI:HEAD:ByteOrder", nullptr},
    {OMFI_HEAD_LastModified, "OMFI:LastModified", "OMFI:HEAD:LastModified", nullptr},
    {OMFI_HEAD_Version, "OMFI:Version", "OMFI:HEAD:Version", nullptr},
    {OMFI_HEAD_Mobs, nullptr, "OMFI:HEAD:Mobs", nullptr},
    {OMFI_HEAD_ObjectSpine, "OMFI:ObjectSpine", nullptr, nullptr},
    {OMFI_HEAD_CompositionMobs, "OMFI:CompositionMobs", nullptr, nullptr},
    {OMFI_HEAD_SourceMobs, "OMFI:SourceMobs", nullptr, nullptr},
    {OMFI_HEAD_MediaData, "OMFI:MediaData", "OMFI:HEAD:MediaData", nullptr},
    {OMFI_HEAD_PrimaryMobs, nullptr, "OMFI:HEAD:PrimaryMobs", nullptr},
    {OMFI_HEAD_DefinitionObjects, nullptr, "OMFI:HEAD:DefinitionObjects", nullptr},
    {OMFI_HEAD_IdentificationList, "OMFI:HEAD:IdentificationList",
     "OMFI:HEAD:IdentificationList", nullptr},
    {OMFI_HEAD_ClassDictionary, "OMFI:ClassDictionary", "OMFI:HEAD:ClassDictionary", nullptr},
    {OMFI_HEAD_ToolkitVersion, "OMFI:ToolkitVersion", "OMFI:HEAD:ToolkitVersion", nullptr},

    {OMFI_IDNT_CompanyName, "OMFI:IDNT:CompanyName", "OMFI:IDNT:CompanyName", nullptr},
    {OMFI_IDNT_ProductName, "OMFI:IDNT:ProductName", "OMFI:IDNT:ProductName", nullptr},
    {OMFI_IDNT_ProductVersion, "OMFI:IDNT:ProductVersion", "OMFI:IDNT:ProductVersion", nullptr},
    {OMFI_IDNT_ProductVersionString, "OMFI:IDNT:ProductVersionString",
     "OMFI:IDNT:ProductVersionString", nullptr},
    {OMFI_IDNT_ProductID, "OMFI:IDNT:ProductID", "OMFI:IDNT:ProductID", nullptr},
    {OMFI_IDNT_Date, "OMFI:IDNT:Date", "OMFI:IDNT:Date", nullptr},
    {OMFI_IDNT_ToolkitVersion, "OMFI:IDNT:ToolkitVersion", "OMFI:IDNT:ToolkitVersion", nullptr},
    {OMFI_IDNT_Platform, "OMFI:IDNT:Platform", "OMFI:IDNT:Platform", nullptr},
    {OMFI_IDNT_IDByteOrder, "OMFI:IDNT:IDByteOrder", "OMFI:IDNT:IDByteOrder", nullptr},

    {OMFI_CLSD_Class, "OMFI:CLSD:ClassID", "OMFI:CLSD:Class", nullptr},
    {OMFI_CLSD_ParentClass, "OMFI:CLSD:ParentClass", "OMFI:CLSD:ParentClass", nullptr},

    {OMFI_MOBJ_Name, "OMFI:CPNT:Name", "OMFI:MOBJ:Name", nullptr},
    {OMFI_MOBJ_Slots, "OMFI:TRKG:Tracks", "OMFI:MOBJ:Slots", nullptr},
    {OMFI_MOBJ_LastModified, "OMFI:MOBJ:LastModified", "OMFI:MOBJ:LastModified", nullptr},
    {OMFI_MOBJ_CreationTime, nullptr, "OMFI:MOBJ:CreationTime", nullptr},
    {OMFI_MOBJ_StartPosition, "OMFI:MOBJ:StartPosition", nullptr, nullptr},
    {OMFI_MOBJ_UserAttributes, "OMFI:CPNT:Attributes", "OMFI:MOBJ:UserAttributes", nullptr},
    {OMFI_MOBJ_AppCode, nullptr, "OMFI:MOBJ:AppCode", nullptr},

    {OMFI_MSLT_EditRate, nullptr, "OMFI:MSLT:EditRate", nullptr},
    {OMFI_MSLT_Segment, nullptr, "OMFI:MSLT:Segment", nullptr},
    {OMFI_MSLT_TrackDesc, nullptr, "OMFI:MSLT:TrackDesc", nullptr},
    {OMFI_TRKD_TrackID, nullptr, "OMFI:TRKD:TrackID", nullptr},
    {OMFI_TRKD_Origin, nullptr, "OMFI:TRKD:Origin", nullptr},
    {OMFI_TRKD_TrackName, nullptr, "OMFI:TRKD:TrackName", nullptr},
    {OMFI_TRKD_PhysicalTrack, nullptr, "OMFI:TRKD:PhysicalTrack", nullptr},

    {OMFI_CPNT_DataKind, nullptr, "OMFI:CPNT:DataKind", nullptr},
    {OMFI_CPNT_Length, "OMFI:CLIP:Length", "OMFI:CPNT:Length", nullptr},
    {OMFI_CPNT_EditRate, "OMFI:CPNT:EditRate", nullptr, nullptr},
    {OMFI_CPNT_EffectID, "OMFI:CPNT:EffectID", nullptr, nullptr},
    {OMFI_TRKG_GroupLength, "OMFI:TRKG:GroupLength", nullptr, nullptr},
    {OMFI_SEQU_Components, "OMFI:SEQU:Sequence", "OMFI:SEQU:Components", nullptr},
    {OMFI_SCLP_SourceID, "OMFI:SCLP:SourceID", "OMFI:SCLP:SourceID", nullptr},
    {OMFI_SCLP_SourceTrackID, "OMFI:SCLP:SourceTrack", "OMFI:SCLP:SourceTrackID", nullptr},
    {OMFI_SCLP_StartTime, "OMFI:SCLP:SourcePosition", "OMFI:SCLP:StartTime", nullptr},
    {OMFI_SCLP_FadeInLength, "OMFI:SCLP:FadeInLength", "OMFI:SCLP:FadeInLength", nullptr},
    {OMFI_SCLP_FadeInType, "OMFI:SCLP:FadeInType", "OMFI:SCLP:FadeInType", nullptr},
    {OMFI_SCLP_FadeOutLength, "OMFI:SCLP:FadeOutLength", "OMFI:SCLP:FadeOutLength", nullptr},
    {OMFI_SCLP_FadeOutType, "OMFI:SCLP:FadeOutType", "OMFI:SCLP:FadeOutType", nullptr},
    {OMFI_TCCP_Start, "OMFI:TCCP:StartTC", "OMFI:TCCP:Start", nullptr},
    {OMFI_TCCP_FPS, "OMFI:TCCP:FPS", "OMFI:TCCP:FPS", nullptr},
    {OMFI_TCCP_Drop, "OMFI:TCCP:Flags", "OMFI:TCCP:Drop", nullptr},
    {OMFI_EFFE_EffectSlots, nullptr, "OMFI:EFFE:EffectSlots", nullptr},
    {OMFI_EFFE_BypassOverride, nullptr, "OMFI:EFFE:BypassOverride", nullptr},
    {OMFI_EFFE_FinalRendering, nullptr, "OMFI:EFFE:FinalRendering", nullptr},
    {OMFI_EFFE_WorkingRendering, nullptr, "OMFI:EFFE:WorkingRendering", nullptr},
    {OMFI_ESLT_ArgID, nullptr, "OMFI:ESLT:ArgID", nullptr},
    {OMFI_ESLT_ArgValue, nullptr, "OMFI:ESLT:ArgValue", nullptr},
    {OMFI_EDEF_EffectID, nullptr, "OMFI:EDEF:EffectID", nullptr},
    {OMFI_EDEF_EffectName, nullptr, "OMFI:EDEF:EffectName", nullptr},
    {OMFI_EDEF_EffectDescription, nullptr, "OMFI:EDEF:EffectDescription", nullptr},
    {OMFI_EDEF_IsTimeWarp, nullptr, "OMFI:EDEF:IsTimeWarp", "OMFI:EDEF:isTimeWarp"},
    {OMFI_EDEF_Bypass, nullptr, "OMFI:EDEF:Bypass", nullptr},
    {OMFI_DDEF_DataKindID, nullptr, "OMFI:DDEF:DataKindID", nullptr},
    {OMFI_CVAL_Value, nullptr, "OMFI:CVAL:Value", nullptr},
    {OMFI_VVAL_Interpolation, nullptr, "OMFI:VVAL:Interpolation", nullptr},
    {OMFI_VVAL_PointList, nullptr, "OMFI:VVAL:PointList", nullptr},
    {OMFI_CTLP_Time, nullptr, "OMFI:CTLP:Time", nullptr},
    {OMFI_CTLP_DataKind, nullptr, "OMFI:CTLP:DataKind", nullptr},
    {OMFI_CTLP_Value, nullptr, "OMFI:CTLP:Value", nullptr},
    {OMFI_CTLP_EditHint, nullptr, "OMFI:CTLP:EditHint", nullptr},
    {OMFI_NEST_Slots, nullptr, "OMFI:NEST:Slots", nullptr},
    {OMFI_SREF_RelativeScope, nullptr, "OMFI:SREF:RelativeScope", nullptr},
    {OMFI_SREF_RelativeSlot, nullptr, "OMFI:SREF:RelativeSlot", nullptr},
    {OMFI_SLCT_Selected, nullptr, "OMFI:SLCT:Selected", nullptr},
    {OMFI_SLCT_Alternates, nullptr, "OMFI:SLCT:Alternates", nullptr},
    {OMFI_SLCT_SelectedTrack, "OMFI:SLCT:SelectedTrack", nullptr, nullptr},

    {OMFI_MDES_MobKind, "OMFI:MDES:MobKind", nullptr, nullptr},
    {OMFI_MDES_Locator, "OMFI:MDES:Locator", "OMFI:MDES:Locator", nullptr},
    {OMFI_MDES_KitCodecID, "OMFI:MDES:KitCodecID", "OMFI:MDES:KitCodecID", nullptr},
    {OMFI_MDES_KitCodecDesc, "OMFI:MDES:KitCodecDesc", "OMFI:MDES:KitCodecDesc", nullptr},
    {OMFI_MDFL_IsOMFI, "OMFI:MDFL:IsOMFI", "OMFI:MDFL:IsOMFI", nullptr},
    {OMFI_WAVD_Summary, "OMFI:WAVD:Summary", "OMFI:WAVD:Summary", nullptr},
    {OMFI_AIFD_Summary, "OMFI:AIFD:Summary", "OMFI:AIFD:Summary", nullptr},
    {OMFI_SD2D_NumOfChannels, "OMFI:SD2D:NumOfChannels", "OMFI:SD2D:NumOfChannels",
     "OMFI:SD2D:NumChannels"},
    {OMFI_SD2D_BitsPerSample, "OMFI:SD2D:BitsPerSample", "OMFI:SD2D:BitsPerSample", nullptr},

    {OMFI_DOSL_PathName, "OMFI:DOSL:PathName", "OMFI:DOSL:PathName", nullptr},
    {OMFI_UNXL_PathName, "OMFI:UNXL:PathName", "OMFI:UNXL:PathName", nullptr},
    {OMFI_WINL_PathName, "OMFI:WINL:PathName", "OMFI:WINL:PathName", "OMFI:WINL:FullPathName"},
    {OMFI_WINL_Shortcut, "OMFI:WINL:Shortcut", "OMFI:WINL:Shortcut", nullptr},
    {OMFI_MACL_VName, "OMFI:MACL:VName", "OMFI:MACL:VName", nullptr},
    {OMFI_MACL_DirID, "OMFI:MACL:DirID", "OMFI:MACL:DirID", nullptr},
    {OMFI_MACL_FileName, "OMFI:MACL:FileName", "OMFI:MACL:FileName", nullptr},
    {OMFI_NETL_URLString, "OMFI:NETL:URLString", "OMFI:NETL:URLString", nullptr},
    {OMFI_TXTL_Name, "OMFI:TXTL:Name", "OMFI:TXTL:Name", nullptr},

    // Toolkit-converted 1.x files use the 2.x MobID name on media data.
    {OMFI_MDAT_MobID, "OMFI:MDAT:MobID", "OMFI:MDAT:MobID", nullptr},
    {OMFI_WAVE_MobID, "OMFI:WAVE:MobID", nullptr, nullptr},
    {OMFI_AIFC_MobID, "OMFI:AIFC:MobID", nullptr, nullptr},
    {OMFI_WAVE_AudioData, "OMFI:WAVE:Data", "OMFI:WAVE:AudioData", nullptr},
    {OMFI_AIFC_AudioData, "OMFI:AIFC:Data", "OMFI:AIFC:AudioData", nullptr},

    {OMFI_ATTR_AttrRefs, "OMFI:ATTR:AttrRefs", "OMFI:ATTR:AttrRefs", nullptr},
    {OMFI_ATTB_Kind, "OMFI:ATTB:Kind", "OMFI:ATTB:Kind", nullptr},
    {OMFI_ATTB_Name, "OMFI:ATTB:Name", "OMFI:ATTB:Name", nullptr},
    {OMFI_ATTB_IntAttribute, "OMFI:ATTB:IntAttribute", "OMFI:ATTB:IntAttribute", nullptr},
    {OMFI_ATTB_StringAttribute, "OMFI:ATTB:StringAttribute", "OMFI:ATTB:StringAttribute",
     nullptr},
    {OMFI_ATTB_ObjAttribute, "OMFI:ATTB:ObjAttribute", "OMFI:ATTB:ObjAttribute", nullptr},
};

}  // namespace

// Finds a row by linear search, so each call costs time in proportion to the table's length. A
// number missing from the table yields null, and that includes OMFI_LastKnownProperty and the
// file's own ids of 0x10000 and above. Callers must handle that null: Prop turns it into id 0.
const PropertyNames* FindPropertyNames(omfProperty_t number) {
  // The first row whose number matches wins. If a number were listed twice, its later rows could
  // never be found.
  for (const PropertyNames& p : kTable)
    if (p.number == number) return &p;
  // This null is the "not ours" answer. It is never an error status: callers decide what to do
  // with a property that has no name.
  return nullptr;
}

// The count pointer is written without a check, so it must not be null. The returned pointer
// refers to a static array that lives for the whole program. It may be kept after the call, but it
// must not be written through or freed.
const PropertyNames* PropertyTable(size_t* count) {
  *count = std::size(kTable);
  // std::size gives the array's row count, so adding a row updates the count automatically. Rows
  // are in no sorted order that a caller could binary-search on.
  return kTable;
}

}  // namespace tovak::omf
