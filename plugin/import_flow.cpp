// Import (slot 8): OMF file in, ADL file out for the host to open.
#include "plugin/omf_plugin.h"
#include "platform/report_message.h"
#include "plugin/slot_guard.h"

namespace tovak {

namespace {
constexpr int32_t kStatusNoMedia = -996;
}

uint32_t OmfPlugin::Import(const char* omfPathText, void* owner) noexcept {
  return GuardSlot("The import", "OMF Import", uint32_t{TOVAK_IMPORT_FAILED}, [&]() -> uint32_t {
    SetDefaultMessageOwner(owner);
    Project imported;
    InitProject(imported);
    SetSampleRateCode(imported, 2);  // 48 kHz until the file says otherwise
    ClearSources(importSources);

    std::string omfPath = omfPathText ? omfPathText : "";
    if (omfPath.empty()) {
      OpenFileRequest request;
      request.title = "Import OMF File";
      request.filter = "OMF Files (*.omf)|*.omf|All Files (*.*)|*.*||";
      request.defaultExtension = "omf";
      if (!CurrentUserInterface().OpenFileDialog(owner, request, omfPath)) {
        ResetProject(imported);
        return TOVAK_IMPORT_FAILED;
      }
    }

    int32_t result = steps.importOmf(imported, importSources, omfPath);
    if (result == 0) {
      BuildFromEvents(importSources, imported);
      if (CountSources(importSources) == 0) {
        result = kStatusNoMedia;
        // Without this the user would see nothing happen and not know why.
        ReportMessage(owner, "The OMF file has no audio clip that plays media, so there is nothing to import.",
                      "OMF Import", MessageIcon::Warning);
      } else {
        result = steps.writeAdl(adlPath, imported, importSources);
      }
    }
    ResetProject(imported);
    return result == 0 ? TOVAK_IMPORT_DONE : TOVAK_IMPORT_FAILED;
  });
}

}  // namespace tovak
