/* A host written in C: the public header compiles as strict C99, and its
 * table view reaches the slots of the built library by position. Prints each
 * failed check and exits non-zero when there is one. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "plugin/tovakomf_host.h"
#include "support/system_calls.h"

/* Counts failed checks; main turns any non-zero count into exit code 1. */
static int failures = 0;

/* Keeps going after a failure, so one run reports every failed check instead of stopping at the
   first. */
static void Check(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "failed: %s\n", what);
    ++failures;
  }
}

/* Passed to slot 13 only to see the same function pointer handed back; the plug-in is not expected
   to call it here. */
static int32_t CurrentSource(void) { return TOVAK_HOST_SOURCE_NONE; }

int main(void) {
  /* The block slot 6 must give, compared byte by byte; the same bytes must still come back after
     the option switches of slot 19. */
  static const unsigned char initialBlock[20] = {20, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  void* library;
  TovakPlugin* plugin;
  const TovakPluginTable* slots;
  const TovakExportSettingsBlock* block;
  /* 99 is a sentinel: a check then shows whether the slot wrote the value at all. */
  uint32_t status = 99;
  uint32_t channels = 99;
  char buffer[16];

  /* Dialogs must not wait for a person. */
  TestSetEnvironment("TOVAK_UI", "noninteractive");
  /* TOVAK_UI must already be set here, since the plug-in may read it while loading. */
  library = TestLoadLibrary(TOVAK_LIBRARY_PATH);
  if (!library) {
    fprintf(stderr, "cannot load %s: %s\n", TOVAK_LIBRARY_PATH, TestLibraryError());
    return 1;
  }
  /* The exported symbol is the plug-in object itself; its table member leads to the slots. */
  plugin = (TovakPlugin*)TestLibrarySymbol(library, TOVAK_PLUGIN_SYMBOL);
  if (!plugin) {
    fprintf(stderr, "no %s object\n", TOVAK_PLUGIN_SYMBOL);
    return 1;
  }
  slots = plugin->table;

  /* Each slot is called through the struct's named fields, so this also proves the C header's
     field order matches the library's slot positions. */
  Check(slots->GetPluginKind(plugin) == 7, "slot 0 answers 7");
  Check(strcmp(slots->GetShortName(plugin), "OMF") == 0, "slot 1 answers OMF");
  Check(strcmp(slots->GetVersionString(plugin), "0.3.11.0") == 0, "slot 2 answers the file version");
  Check(strcmp(slots->GetCompanyName(plugin), "Ferrowin Ltd") == 0, "slot 3 answers the company");
  Check(slots->QueryCapability1(plugin) && slots->QueryCapability2(plugin), "slots 4 and 5 answer true");

  /* With no one to answer, the settings dialog cancels yet still returns the current block. */
  block = slots->ShowExportSettings(plugin, NULL, &status);
  Check(status == TOVAK_SETTINGS_CANCELLED, "slot 6 with nobody to answer is cancelled");
  Check(block != NULL && memcmp(block, initialBlock, sizeof initialBlock) == 0, "slot 6 gives the initial block");

  Check(slots->SetAdlPath(plugin, "/nonexistent/c-host.adl"), "slot 7 answers true");
  /* No ADL file at that path: the export is refused before it starts. */
  Check(slots->Export(plugin, "/tmp/c-host.omf", NULL) == TOVAK_EXPORT_ADL_UNREADABLE,
        "slot 9 refuses an ADL file it cannot read");
  Check(slots->PollExport(plugin, 0) == TOVAK_POLL_IDLE, "slot 10 with nothing running answers idle");
  Check(slots->SetHostValue11(plugin, -11) == -11, "slot 11 returns its argument");
  Check(slots->SetHostValue12(plugin, 12) == 12, "slot 12 returns its argument");
  Check(slots->SetCurrentSourceCallback(plugin, CurrentSource) == CurrentSource, "slot 13 returns its argument");
  Check(slots->SetReadAudioCallback(plugin, NULL) == NULL, "slot 14 returns its argument");
  Check(slots->SetSourceLengthCallback(plugin, NULL) == NULL, "slot 15 returns its argument");
  Check(slots->SetSourceFormatCallback(plugin, NULL) == NULL, "slot 16 returns its argument");

  /* Reset, so a status left from slot 6 cannot pass for one written by slot 17. */
  status = 99;
  Check(slots->ReadSourceAudio(plugin, buffer, sizeof buffer, 0, 0, 0, 0, 4, 0, &status) == 0 &&
            status == TOVAK_READ_NO_SOURCE,
        "slot 17 before any import knows no Source");
  /* channels still 99 shows slot 18 wrote nothing; the other outputs are passed as NULL. */
  Check(!slots->GetSourceFormat(plugin, 0, &channels, NULL, NULL, NULL, NULL, NULL) && channels == 99,
        "slot 18 before any import delivers nothing");
  slots->ApplyOptionSwitches(plugin, "-Silent");
  /* Slot 6 is asked again only to read the settings block after "-Silent" was applied. */
  Check(memcmp(slots->ShowExportSettings(plugin, NULL, &status), initialBlock, sizeof initialBlock) == 0,
        "slot 19 leaves the settings block");
  Check(strcmp(slots->GetShortName2(plugin), "OMF") == 0, "slot 20 answers OMF");

  TestUnloadLibrary(library);
  /* Any failed check gives exit code 1. */
  return failures == 0 ? 0 : 1;
}
