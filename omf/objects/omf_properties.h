// Property numbers of the toolkit calls that read or write a property "by
// number". A number stands for one property; the object level maps it to the
// name the file's revision uses (omf_property_table.cpp). The numbers below
// 1000 are the ones the converters pass; the others are ours.
//
// A property that has no number (a private one found by omfiGetNextProperty)
// is named by the file's own property id, which is always 0x10000 or above.
#pragma once
#include <cstdint>

typedef int32_t omfProperty_t;

enum : omfProperty_t {
  // Numbers the converters use.            1.x name                 2.x name
  OMFI_ObjID = 1,                         // OMFI:ObjID               -
  OMFI_CPNT_TrackKind = 24,               // OMFI:CPNT:TrackKind      -
  OMFI_CPNT_Name = 26,                    // OMFI:CPNT:Name           -
  OMFI_MDFL_SampleRate = 63,              // OMFI:MDFL:SampleRate     same
  OMFI_MDFL_Length = 64,                  // OMFI:MDFL:Length         same
  OMFI_MOBJ_MobID = 66,                   // OMFI:MOBJ:MobID          same
  OMFI_MOBJ_UsageCode = 68,               // OMFI:MOBJ:UsageCode      -
  OMFI_MOBJ_PhysicalMedia = 70,           // OMFI:MOBJ:PhysicalMedia  -
  OMFI_TRAK_LabelNumber = 108,            // OMFI:TRAK:LabelNumber    -
  OMFI_TRAK_TrackComponent = 111,         // OMFI:TRAK:TrackComponent -
  OMFI_TRAN_CutPoint = 113,               // OMFI:TRAN:CutPoint       same
  OMFI_TRAN_Effect = 114,                 // -                        OMFI:TRAN:Effect
  OMFI_TRKG_Tracks = 117,                 // OMFI:TRKG:Tracks         -
  OMFI_EFFE_EffectKind = 131,             // -                        OMFI:EFFE:EffectKind
  OMFI_OOBJ_ObjClass = 155,               // -                        OMFI:OOBJ:ObjClass
  OMFI_SMOB_MediaDescription = 177,       // -                        OMFI:SMOB:MediaDescription

  // Header.
  OMFI_HEAD_ByteOrder = 1000,             // OMFI:ByteOrder           OMFI:HEAD:ByteOrder
  OMFI_HEAD_LastModified,                 // OMFI:LastModified        OMFI:HEAD:LastModified
  OMFI_HEAD_Version,                      // OMFI:Version             OMFI:HEAD:Version
  OMFI_HEAD_Mobs,                         // -                        OMFI:HEAD:Mobs
  OMFI_HEAD_ObjectSpine,                  // OMFI:ObjectSpine         -
  OMFI_HEAD_CompositionMobs,              // OMFI:CompositionMobs     -
  OMFI_HEAD_SourceMobs,                   // OMFI:SourceMobs          -
  OMFI_HEAD_MediaData,                    // OMFI:MediaData           OMFI:HEAD:MediaData
  OMFI_HEAD_PrimaryMobs,                  // -                        OMFI:HEAD:PrimaryMobs
  OMFI_HEAD_DefinitionObjects,            // -                        OMFI:HEAD:DefinitionObjects
  OMFI_HEAD_IdentificationList,           // OMFI:HEAD:IdentificationList (both)
  OMFI_HEAD_ClassDictionary,              // OMFI:ClassDictionary     OMFI:HEAD:ClassDictionary
  OMFI_HEAD_ToolkitVersion,               // OMFI:ToolkitVersion      OMFI:HEAD:ToolkitVersion

  // Identification.
  OMFI_IDNT_CompanyName,
  OMFI_IDNT_ProductName,
  OMFI_IDNT_ProductVersion,
  OMFI_IDNT_ProductVersionString,
  OMFI_IDNT_ProductID,
  OMFI_IDNT_Date,
  OMFI_IDNT_ToolkitVersion,
  OMFI_IDNT_Platform,
  OMFI_IDNT_IDByteOrder,

  // Class dictionary.
  OMFI_CLSD_Class,                        // OMFI:CLSD:ClassID        OMFI:CLSD:Class
  OMFI_CLSD_ParentClass,

  // Mobs.
  OMFI_MOBJ_Name,                         // OMFI:CPNT:Name           OMFI:MOBJ:Name
  OMFI_MOBJ_Slots,                        // OMFI:TRKG:Tracks         OMFI:MOBJ:Slots
  OMFI_MOBJ_LastModified,
  OMFI_MOBJ_CreationTime,                 // -                        OMFI:MOBJ:CreationTime
  OMFI_MOBJ_StartPosition,                // OMFI:MOBJ:StartPosition  -
  OMFI_MOBJ_UserAttributes,               // OMFI:CPNT:Attributes     OMFI:MOBJ:UserAttributes
  OMFI_MOBJ_AppCode,                      // -                        OMFI:MOBJ:AppCode

  // Tracks (2.x mob slots and track descriptions).
  OMFI_MSLT_EditRate,
  OMFI_MSLT_Segment,
  OMFI_MSLT_TrackDesc,
  OMFI_TRKD_TrackID,
  OMFI_TRKD_Origin,
  OMFI_TRKD_TrackName,
  OMFI_TRKD_PhysicalTrack,

  // Components.
  OMFI_CPNT_DataKind,                     // -                        OMFI:CPNT:DataKind
  OMFI_CPNT_Length,                       // OMFI:CLIP:Length         OMFI:CPNT:Length
  OMFI_CPNT_EditRate,                     // OMFI:CPNT:EditRate       -
  OMFI_CPNT_EffectID,                     // OMFI:CPNT:EffectID       -
  OMFI_TRKG_GroupLength,                  // OMFI:TRKG:GroupLength    -
  OMFI_SEQU_Components,                   // OMFI:SEQU:Sequence       OMFI:SEQU:Components
  OMFI_SCLP_SourceID,
  OMFI_SCLP_SourceTrackID,                // OMFI:SCLP:SourceTrack    OMFI:SCLP:SourceTrackID
  OMFI_SCLP_StartTime,                    // OMFI:SCLP:SourcePosition OMFI:SCLP:StartTime
  OMFI_SCLP_FadeInLength,
  OMFI_SCLP_FadeInType,
  OMFI_SCLP_FadeOutLength,
  OMFI_SCLP_FadeOutType,
  OMFI_TCCP_Start,                        // OMFI:TCCP:StartTC        OMFI:TCCP:Start
  OMFI_TCCP_FPS,
  OMFI_TCCP_Drop,                         // OMFI:TCCP:Flags          OMFI:TCCP:Drop
  OMFI_EFFE_EffectSlots,
  OMFI_EFFE_BypassOverride,
  OMFI_EFFE_FinalRendering,
  OMFI_EFFE_WorkingRendering,
  OMFI_ESLT_ArgID,
  OMFI_ESLT_ArgValue,
  OMFI_EDEF_EffectID,
  OMFI_EDEF_EffectName,
  OMFI_EDEF_EffectDescription,
  OMFI_EDEF_IsTimeWarp,                   // also spelt OMFI:EDEF:isTimeWarp
  OMFI_EDEF_Bypass,
  OMFI_DDEF_DataKindID,
  OMFI_CVAL_Value,
  OMFI_VVAL_Interpolation,
  OMFI_VVAL_PointList,
  OMFI_CTLP_Time,
  OMFI_CTLP_DataKind,
  OMFI_CTLP_Value,
  OMFI_CTLP_EditHint,
  OMFI_NEST_Slots,
  OMFI_SREF_RelativeScope,
  OMFI_SREF_RelativeSlot,
  OMFI_SLCT_Selected,
  OMFI_SLCT_Alternates,
  OMFI_SLCT_SelectedTrack,

  // Media descriptors.
  OMFI_MDES_MobKind,                      // OMFI:MDES:MobKind        -
  OMFI_MDES_Locator,
  OMFI_MDES_KitCodecID,
  OMFI_MDES_KitCodecDesc,
  OMFI_MDFL_IsOMFI,
  OMFI_WAVD_Summary,
  OMFI_AIFD_Summary,
  OMFI_SD2D_NumOfChannels,                // also spelt OMFI:SD2D:NumChannels
  OMFI_SD2D_BitsPerSample,

  // Locators.
  OMFI_DOSL_PathName,
  OMFI_UNXL_PathName,
  OMFI_WINL_PathName,                     // also spelt OMFI:WINL:FullPathName
  OMFI_WINL_Shortcut,
  OMFI_MACL_VName,
  OMFI_MACL_DirID,
  OMFI_MACL_FileName,
  OMFI_NETL_URLString,
  OMFI_TXTL_Name,

  // Media data.
  OMFI_MDAT_MobID,                        // -                        OMFI:MDAT:MobID
  OMFI_WAVE_MobID,                        // OMFI:WAVE:MobID          -
  OMFI_AIFC_MobID,                        // OMFI:AIFC:MobID          -
  OMFI_WAVE_AudioData,                    // OMFI:WAVE:Data           OMFI:WAVE:AudioData
  OMFI_AIFC_AudioData,                    // OMFI:AIFC:Data           OMFI:AIFC:AudioData

  // Attributes.
  OMFI_ATTR_AttrRefs,
  OMFI_ATTB_Kind,
  OMFI_ATTB_Name,
  OMFI_ATTB_IntAttribute,
  OMFI_ATTB_StringAttribute,
  OMFI_ATTB_ObjAttribute,

  OMFI_LastKnownProperty  // one past the last number above
};
