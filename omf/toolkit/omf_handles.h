// What the toolkit handles of omf_types.h hold. Shared by the read calls
// and by the creation calls that serve the export side.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "omf/objects/omf_embedded_audio.h"
#include "omf/objects/omf_object_file.h"
#include "omf/objects/omf_types.h"
#include "omf/objects/omf_write_file.h"

struct omfSession {
  std::vector<omfFile*> files;  // open files, closed when the session ends
  bool mediaInitialised = false;
  omfProductIdentification_t identification;
};

struct omfFile {
  omfSession* session = nullptr;
  std::string path;
  // The object level of a file opened for reading.
  std::unique_ptr<tovak::omf::OmfObjectFile> reader;
  // The object level of a file created for writing (omfsCreateFile).
  std::unique_ptr<tovak::omf::OmfWriteFile> writer;
  bool semanticCheck = true;
  omfErr_t lastError = OM_ERR_NONE;
  std::string lastErrorDetail;  // what failed, for the expanded error text
};

// Which walk an iterator serves.
enum class IteratorWalk { None, Mobs, Tracks, Components, NestSlots, EffectSlots, Points, Locators, Properties };

struct omfIterator {
  omfFile* file = nullptr;
  IteratorWalk walk = IteratorWalk::None;
  uint32_t owner = 0;          // the object walked (0 for the file's mobs)
  std::vector<uint32_t> items; // taken when the walk starts
  size_t next = 0;
  omfPosition_t position = 0;  // sequences: the running position
  omfPosition_t overlap = 0;   // sequences: length of the transition just passed
};

struct omfMedia {
  omfFile* file = nullptr;
  const tovak::omf::BentoValue* value = nullptr;  // the media value (owned by the file)
  tovak::omf::EmbeddedAudioFormat format;
  uint32_t channel = 1;        // counted from 1
  omfRational_t rate;
  int64_t position = 0;        // next sample frame
  omfClassID_t kind = {};
};

namespace tovak::omf {

// The object level of an open file, or null.
inline OmfObjectFile* Reader(omfHdl_t file) { return file ? file->reader.get() : nullptr; }

// Records a failure on the file and returns its status.
omfErr_t Fail(omfHdl_t file, omfErr_t status, const std::string& detail);

}  // namespace tovak::omf
