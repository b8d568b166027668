/*
 * Answers parent-class lookups from four fixed tables of four-character tags: the standard 1.x and
 * 2.x hierarchies and the vendor classes of each revision. StandardClassParent and
 * VendorClassParent pick a table by revision, and Lookup scans it linearly. A caller can walk a
 * class's ancestors by asking again with each parent until it gets the empty root marker.
 */
#include "omf/objects/omf_classes.h"


namespace tovak::omf {
namespace {

// A tag and its parent tag; an empty parent marks a root.
struct ClassParent {
  const char* tag;
  const char* parent;
};

// 2.x has the single root OOBJ, and every other class descends from it.
const ClassParent k2x[] = {
    {"OOBJ", ""},     {"HEAD", "OOBJ"}, {"IDNT", "OOBJ"}, {"CLSD", "OOBJ"}, {"DDEF", "OOBJ"},
    {"EDEF", "OOBJ"}, {"MOBJ", "OOBJ"}, {"CMOB", "MOBJ"}, {"MMOB", "MOBJ"}, {"SMOB", "MOBJ"},
    {"MSLT", "OOBJ"}, {"TRKD", "OOBJ"}, {"CPNT", "OOBJ"}, {"SEGM", "CPNT"}, {"TRAN", "CPNT"},
    {"SEQU", "SEGM"}, {"SCLP", "SEGM"}, {"FILL", "SEGM"}, {"EFFE", "SEGM"}, {"NEST", "SEGM"},
    {"SREF", "SEGM"}, {"SLCT", "SEGM"}, {"MGRP", "SEGM"}, {"TCCP", "SEGM"}, {"ECCP", "SEGM"},
    {"CVAL", "SEGM"}, {"VVAL", "SEGM"}, {"ERAT", "SEGM"}, {"PDWN", "SEGM"}, {"ESLT", "OOBJ"},
    {"CTLP", "OOBJ"}, {"MDES", "OOBJ"}, {"MDFL", "MDES"}, {"WAVD", "MDFL"}, {"AIFD", "MDFL"},
    {"TIFD", "MDFL"}, {"DIDD", "MDFL"}, {"CDCI", "DIDD"}, {"RGBA", "DIDD"}, {"MDTP", "MDES"},
    {"MDFM", "MDES"}, {"LOCR", "OOBJ"}, {"DOSL", "LOCR"}, {"UNXL", "LOCR"}, {"MACL", "LOCR"},
    {"WINL", "LOCR"}, {"TXTL", "LOCR"}, {"NETL", "LOCR"}, {"MDAT", "OOBJ"}, {"WAVE", "MDAT"},
    {"AIFC", "MDAT"}, {"TIFF", "MDAT"}, {"IDAT", "MDAT"}, {"JPEG", "IDAT"}, {"ATTR", "OOBJ"},
    {"ATTB", "OOBJ"},
};

// 1.x has no common root; LOCR and MDAT are added as parents so that the
// locator and media-data tests work alike in both revisions.
const ClassParent k1x[] = {
    {"HEAD", ""},     {"CLSD", ""},     {"IDNT", ""},     {"ATTR", ""},     {"ATTB", ""},
    {"CPNT", ""},     {"CLIP", "CPNT"}, {"SCLP", "CLIP"}, {"FILL", "CLIP"}, {"TCCP", "CLIP"},
    {"ECCP", "CLIP"}, {"TRKR", "CLIP"}, {"ATCP", "CLIP"}, {"SEQU", "CPNT"}, {"TRKG", "CPNT"},
    {"MOBJ", "TRKG"}, {"TRAN", "TRKG"}, {"SLCT", "TRKG"}, {"WARP", "TRKG"}, {"SPED", "WARP"},
    {"REPT", "WARP"}, {"MASK", "WARP"}, {"TRAK", ""},     {"MDES", ""},     {"MDFL", "MDES"},
    {"MDTP", "MDES"}, {"MDFM", "MDES"}, {"MDNG", "MDES"}, {"WAVD", "MDFL"}, {"AIFD", "MDFL"},
    {"TIFD", "MDFL"}, {"DIDD", "MDFL"}, {"CDCI", "DIDD"}, {"RGBA", "DIDD"}, {"LOCR", ""},
    {"DOSL", "LOCR"}, {"UNXL", "LOCR"}, {"MACL", "LOCR"}, {"TXTL", "LOCR"}, {"NETL", "LOCR"},
    {"WINL", "LOCR"}, {"MDAT", ""},     {"WAVE", "MDAT"}, {"AIFC", "MDAT"}, {"TIFF", "MDAT"},
    {"IDAT", "MDAT"}, {"JPEG", "IDAT"},
};

// Every 2.x vendor parent is a standard 2.x tag, so vendor classes attach to the standard tree.
const ClassParent kVendor2x[] = {
    {"SD2D", "MDFL"}, {"SD2M", "MDAT"}, {"SDSL", "TXTL"}, {"MFML", "TXTL"}, {"MSML", "TXTL"},
    {"DOML", "TXTL"}, {"GMFL", "MDES"}, {"JPED", "CDCI"}, {"MPGI", "CDCI"}, {"QTMD", "DIDD"},
    {"RLED", "DIDD"}, {"MPEG", "IDAT"}, {"RLE ", "IDAT"},
};

// The 1.x vendor effect classes chain through TKFX, which is itself a vendor class under the
// standard TRKG.
const ClassParent kVendor1x[] = {
    {"TKFX", "TRKG"}, {"PVOL", "TKFX"}, {"TNFX", "TKFX"}, {"STRB", "WARP"}, {"EQMB", "TKFX"},
    {"ASPI", "TKFX"}, {"TDES", "MDES"}, {"SD2D", "MDFL"}, {"SD2M", "MDAT"}, {"SDSL", "TXTL"},
    {"MFML", "TXTL"}, {"MSML", "TXTL"}, {"DOML", "TXTL"}, {"JPED", "CDCI"},
};

template <size_t N>
bool Lookup(const ClassParent (&table)[N], const std::string& tag, std::string* parent) {
  for (const ClassParent& c : table) {
    if (tag == c.tag) {
      *parent = c.parent;
      return true;
    }
  }
  return false;
}

}  // namespace

// Tables are per revision: CMOB is found only for 2.x, and CLIP only for 1.x.
bool StandardClassParent(const std::string& tag, bool is2x, std::string* parent) {
  return is2x ? Lookup(k2x, tag, parent) : Lookup(k1x, tag, parent);
}

bool VendorClassParent(const std::string& tag, bool is2x, std::string* parent) {
  return is2x ? Lookup(kVendor2x, tag, parent) : Lookup(kVendor1x, tag, parent);
}

}  // namespace tovak::omf
