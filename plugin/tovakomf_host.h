/* TovakOMF host interface.
 *
 * Everything a host needs to drive the TovakOMF plug-in: it exchanges
 * projects with other editing systems through OMF Interchange files, by
 * converting between OMF and the AES31-3 ADL text the host reads and writes.
 * This header is valid C99 and C++; C++ hosts use TovakPluginInterface, C
 * hosts the table view TovakPlugin / TovakPluginTable (both describe the same
 * object).
 *
 * LOADING
 *   dlopen the library file and look up the one exported symbol, the data
 *   object TOVAK_PLUGIN_SYMBOL ("plugin"). Its first word points to a table of
 *   TOVAK_SLOT_COUNT (21) operations, called by position (TovakSlot). The
 *   object is constructed when the library is loaded and destroyed when it is
 *   unloaded; the host never creates, copies or deletes it.
 *   Keep the file name libTovakOMF.so: GetVersionString reads the version from
 *   the loaded file of that name, and a copy loaded under another name answers
 *   "0.0.0.0".
 *
 * TYPES
 *   Texts are NUL-terminated UTF-8 byte strings. A window ("owner") is an
 *   opaque handle naming whose dialog or message this is; the library never
 *   dereferences it and NULL is allowed. Pointers have the platform's width,
 *   numbers the width their type states.
 *
 * THREADS AND ORDER
 *   Call every slot from one thread of the host, one call at a time; no slot
 *   may be entered again while a call is running. Expected order: slots 11 to
 *   16 and 19 (or 6) at any time before an export; SetAdlPath before Import or
 *   Export; slots 17 and 18 after a successful Import.
 *   An export runs on a worker thread of the library from the moment Export
 *   answers TOVAK_EXPORT_STARTED until PollExport answers something other
 *   than TOVAK_POLL_RUNNING. During that time call PollExport repeatedly (it
 *   returns within about 100 ms) and, besides it, only the identity slots 0
 *   to 5 and 20. Another Export during that time is refused
 *   (TOVAK_EXPORT_NO_TARGET with a message). Do not unload the library before
 *   PollExport has stopped answering TOVAK_POLL_RUNNING; a library unloaded
 *   during an export stops the export and waits for its worker.
 *   The four host functions (slots 13 to 16) are called on that worker
 *   thread, never on the host's thread, and only during an export.
 *
 * FAILURES
 *   No slot lets a C++ exception out: every slot catches whatever its work
 *   throws and gives its failure answer (stated per slot below) and, except
 *   slot 2, tells the user what stopped it. The library tells the user things
 *   itself, as messages with a caption ("OMF Import", "OMF Export Error...")
 *   and a kind (information, warning, error). On a terminal they go to
 *   standard error as "Caption: text (kind)" and dialogs ask on the
 *   controlling terminal; with the environment variable TOVAK_UI set to
 *   "noninteractive", or without a terminal, nothing ever waits for a person:
 *   dialogs count as cancelled.
 *
 * THE SLOTS (argument names as declared below)
 *   0  GetPluginKind()          7.
 *   1  GetShortName()           "OMF". Static text, valid while the library
 *                               is loaded. Slot 20 is the same operation.
 *   2  GetVersionString()       The library file's version, "0.3.11.0"
 *                               style: "0.0.0.0" when the file is not named
 *                               libTovakOMF.so, "0.0" when the version cannot
 *                               be read at all. One static buffer of the
 *                               library, rewritten by every call: copy the
 *                               text before calling slot 2 again.
 *   3  GetCompanyName()         "Ferrowin Ltd", static text.
 *   4  QueryCapability1()       true.
 *   5  QueryCapability2()       true.
 *   6  ShowExportSettings(owner, status)
 *                               Runs the modal export settings dialog, owned
 *                               by `owner`, which also becomes the owner of
 *                               later messages that name none. *status (if
 *                               status is not NULL) = TOVAK_SETTINGS_CONFIRMED
 *                               or TOVAK_SETTINGS_CANCELLED; cancelling, or a
 *                               failure, changes no setting. Always returns
 *                               the address of the library's one
 *                               TovakExportSettingsBlock: valid while the
 *                               library is loaded, to be read, not written,
 *                               on the host's thread. Its contents change
 *                               when the dialog is confirmed, and its
 *                               videoEditRate when an export starts; option
 *                               switches (slot 19) do not change it.
 *   7  SetAdlPath(path)         Copies the path of the ADL file through which
 *                               host and library exchange projects (NULL
 *                               counts as empty). true; false only when the
 *                               copy failed (the previous path is kept).
 *   8  Import(omfPath, owner)   Reads the OMF composition at omfPath (NULL or
 *                               "" opens a file dialog owned by `owner`) and
 *                               writes it as an ADL file at the SetAdlPath
 *                               path, which the host then opens. Runs wholly
 *                               inside the call. TOVAK_IMPORT_DONE, or
 *                               TOVAK_IMPORT_FAILED when the dialog was
 *                               cancelled (no message) or the import failed
 *                               (the library told the user why); then no ADL
 *                               file is written.
 *   9  Export(omfPath, owner)   Reads the ADL file at the SetAdlPath path and
 *                               starts writing the OMF file omfPath on the
 *                               worker thread, with the current settings;
 *                               `owner` owns the export's messages.
 *                               TOVAK_EXPORT_STARTED: the worker runs, call
 *                               PollExport. TOVAK_EXPORT_NO_TARGET: nothing
 *                               started (omfPath NULL or empty; or, with a
 *                               message, an export still running or a failure
 *                               to start). TOVAK_EXPORT_ADL_UNREADABLE: the ADL
 *                               file could not be read (the library said
 *                               why); nothing started.
 *   10 PollExport(abort)        abort non-zero asks the running export to
 *                               stop. TOVAK_POLL_RUNNING: still running, call
 *                               again (after sleeping about 100 ms inside the
 *                               call). When the worker has ended, the first
 *                               call collects it, tells the user the outcome
 *                               ("OMF Export Complete!" unless -Silent, "OMF
 *                               Export Aborted", or the error) and answers
 *                               TOVAK_POLL_IDLE (written) or TOVAK_POLL_FAILED
 *                               (failed or aborted: the export's own file is
 *                               removed; a file that was at omfPath before
 *                               the export started is not).
 *                               With no export to collect: TOVAK_POLL_IDLE.
 *   11 SetHostValue11(value)    Stores a value the library does not use;
 *   12 SetHostValue12(value)    returns `value`.
 *   13 SetCurrentSourceCallback(fn)  Store a host function for the next
 *   14 SetReadAudioCallback(fn)      Export (NULL removes it); each returns
 *   15 SetSourceLengthCallback(fn)   `fn`. The functions are used only by an
 *   16 SetSourceFormatCallback(fn)   export with embedded media; see the
 *                                    callback types below.
 *   17 ReadSourceAudio(buffer, bufferSize, sourceIndex, unused1, startSample,
 *                      unused2, maxSamples, unused3, status)
 *                               Reads audio that the last Import found
 *                               embedded in its OMF file. sourceIndex is the
 *                               Source's number in the imported ADL minus 1.
 *                               Reads at most maxSamples samples, and no more
 *                               than fit in bufferSize bytes, from sample
 *                               startSample of the Source's one channel into
 *                               buffer: little-endian signed PCM, 8-bit
 *                               samples unsigned, as WAV files hold them.
 *                               Returns the number of samples read; *status
 *                               (if status is not NULL) =
 *                               TOVAK_READ_DONE (at least one sample read),
 *                               TOVAK_READ_FAILED (the media could not be
 *                               opened or read, or nothing is left from
 *                               startSample: the end of the media),
 *                               TOVAK_READ_NO_SOURCE (no Source has that
 *                               index, or it is an external file: read that
 *                               file yourself). A read that starts where the
 *                               last one ended goes on without seeking. The
 *                               unused words are ignored.
 *   18 GetSourceFormat(sourceIndex, channelCount, sampleSizeBits, sampleRate,
 *                      zero32, sampleCount, zero64)
 *                               The format of such a Source, through each
 *                               pointer that is not NULL: channelCount 1 (one
 *                               media track per Source), the sample size in
 *                               bits, the sample rate in Hz (the whole-number
 *                               quotient of the media's rate), 0, the length
 *                               in samples, 0. true when delivered; false,
 *                               delivering nothing, when no Source has that
 *                               index, it is an external file, or its media
 *                               cannot be opened.
 *                               Slots 17 and 18 serve the Sources of the last
 *                               Import until the next Import or unloading.
 *   19 ApplyOptionSwitches(switches)
 *                               Sets export options from "-Name" switches in
 *                               the text (TOVAK_SWITCH_*), separated by blanks
 *                               or nothing. Letter case and trailing blanks do
 *                               not matter; text before the first "-" and
 *                               unknown switches are ignored. Where two
 *                               switches contradict each other the one that
 *                               stands first wins. -Silent cannot be undone.
 *                               The settings block (slot 6) is not changed.
 *                               NULL does nothing.
 *   20 GetShortName2()          The same as slot 1.
 *
 *   The options start as: external media files, AIFF audio, bit depth kept,
 *   audio-sample edit resolution, OMF version 2, not silent; the settings
 *   block starts as {20, external 1, aiff 0, bitDepth 2, videoEditRate 0}.
 *   The dialog always opens with its own defaults (external, WAVE, bit depth
 *   kept, audio sample, OMF 2), whatever the current options are.
 */
#ifndef TOVAKOMF_HOST_H
#define TOVAKOMF_HOST_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A compile-time check that C99 and C++ both accept: the array size turns
 * negative when the condition fails. */
#define TOVAK_HOST_ASSERT(condition, name) typedef char tovak_host_assert_##name[(condition) ? 1 : -1]

/* The 20-byte block ShowExportSettings returns. Little-endian, as the host
 * reads it. */
#pragma pack(push, 1)
typedef struct TovakExportSettingsBlock {
  uint32_t size;         /* always 20 */
  uint8_t external;      /* 1 = composition with external media files, 0 = one file with embedded media */
  uint8_t unused1[3];
  uint32_t aiff;         /* 1 = AIFF, 0 = WAVE */
  uint32_t bitDepth;     /* 0 = 16-bit, 1 = 24-bit, 2 = keep original */
  uint8_t videoEditRate; /* 1 = video-frame edit resolution, 0 = audio sample */
  uint8_t unused2[3];
} TovakExportSettingsBlock;
#pragma pack(pop)

TOVAK_HOST_ASSERT(sizeof(TovakExportSettingsBlock) == 20, settings_block_is_20_bytes);
TOVAK_HOST_ASSERT(offsetof(TovakExportSettingsBlock, size) == 0, settings_size_at_0);
TOVAK_HOST_ASSERT(offsetof(TovakExportSettingsBlock, external) == 4, settings_external_at_4);
TOVAK_HOST_ASSERT(offsetof(TovakExportSettingsBlock, aiff) == 8, settings_aiff_at_8);
TOVAK_HOST_ASSERT(offsetof(TovakExportSettingsBlock, bitDepth) == 12, settings_bit_depth_at_12);
TOVAK_HOST_ASSERT(offsetof(TovakExportSettingsBlock, videoEditRate) == 16, settings_video_edit_rate_at_16);

/* Host functions for an export with embedded media. The library calls them on
 * its export worker thread. A source number is the Source's number in the
 * host's ADL file minus 1 (0 for the numbers 0 and 1).
 *
 * TovakCurrentSourceFn: which Source the host delivers next. The library
 * asks before each Source:
 *   0 or more        that source number; the library embeds it and asks again;
 *   the number given last time, or -2
 *                    not ready: the library waits 100 ms and asks again;
 *   any other negative number (-1)
 *                    no more Sources: the media is complete.
 *
 * TovakSourceLengthFn: the Source's length in sample frames.
 *
 * TovakSourceFormatFn: writes the Source's channel count or its bits per
 * sample through whichever pointer is not NULL (the library asks for one at a
 * time, with 1 channel and 16 bits preset); zero1 and zero2 are 0; the return
 * value is not used.
 *
 * TovakReadAudioFn: delivers samples of one Source into the library's buffer.
 *   buffer, bufferSize   where the samples go, and its size in bytes;
 *   depthFlag            1: 24-bit samples, 3 bytes each; 0: 16-bit, 2 bytes
 *                        each. The library writes the bytes as delivered;
 *   secondFlag           0 from this library;
 *   sourceNumber         the Source;
 *   channel              the channel, counted from 0;
 *   positionLow, positionHigh
 *                        the first sample frame wanted, a 64-bit number in
 *                        two words;
 *   frameCount           how many frames are wanted. A mono Source is asked
 *                        for whole blocks on channel 0; a Source of more
 *                        channels for one frame of one channel per call, the
 *                        channels of each frame in turn;
 *   zero                 0;
 *   status               the host writes TOVAK_HOST_READ_DONE (any value other
 *                        than those below counts as done), TOVAK_HOST_READ_
 *                        NOT_READY to be called again after 100 ms, or one of
 *                        TOVAK_HOST_READ_FAILED_1..3, which ends the export
 *                        with an error.
 *   Returns the number of frames delivered (more than frameCount counts as
 *   frameCount). */
typedef int32_t (*TovakCurrentSourceFn)(void);
typedef uint64_t (*TovakSourceLengthFn)(uint32_t sourceNumber);
typedef int32_t (*TovakSourceFormatFn)(uint32_t sourceNumber, uint32_t* channelCount, uint32_t* bitsPerSample,
                                       uint32_t zero1, uint32_t zero2);
typedef uint32_t (*TovakReadAudioFn)(void* buffer, uint32_t bufferSize, uint32_t depthFlag, uint32_t secondFlag,
                                     uint32_t sourceNumber, uint32_t channel, uint32_t positionLow,
                                     uint32_t positionHigh, uint32_t frameCount, uint32_t zero, uint32_t* status);

/* Every status value a host sees. */
enum {
  /* Import (slot 8) */
  TOVAK_IMPORT_DONE = 0,
  TOVAK_IMPORT_FAILED = 3,
  /* Export (slot 9) */
  TOVAK_EXPORT_STARTED = 0,
  TOVAK_EXPORT_NO_TARGET = 3,
  TOVAK_EXPORT_ADL_UNREADABLE = 4,
  /* PollExport (slot 10) */
  TOVAK_POLL_IDLE = 0,
  TOVAK_POLL_FAILED = 1,
  TOVAK_POLL_RUNNING = 2,
  /* *status of ShowExportSettings (slot 6) */
  TOVAK_SETTINGS_CONFIRMED = 0,
  TOVAK_SETTINGS_CANCELLED = 3,
  /* *status of ReadSourceAudio (slot 17) */
  TOVAK_READ_DONE = 0,
  TOVAK_READ_FAILED = 3,
  TOVAK_READ_NO_SOURCE = 4,
  /* *status a TovakReadAudioFn writes */
  TOVAK_HOST_READ_DONE = 0,
  TOVAK_HOST_READ_FAILED_1 = 1,
  TOVAK_HOST_READ_FAILED_2 = 2,
  TOVAK_HOST_READ_FAILED_3 = 3,
  TOVAK_HOST_READ_NOT_READY = 5,
  /* Answers of a TovakCurrentSourceFn besides a source number */
  TOVAK_HOST_SOURCE_NONE = -1,
  TOVAK_HOST_SOURCE_NOT_READY = -2,
  /* The plug-in kind GetPluginKind (slot 0) answers */
  TOVAK_PLUGIN_KIND = 7
};

/* The option switches of ApplyOptionSwitches (slot 19) and what each sets. */
#define TOVAK_SWITCH_BIT_DEPTH_16 "-BitDepthTo16bit"          /* convert embedded audio to 16-bit */
#define TOVAK_SWITCH_BIT_DEPTH_24 "-BitDepthTo24bit"          /* convert embedded audio to 24-bit */
#define TOVAK_SWITCH_BIT_DEPTH_KEEP "-BitDepthNoChange"       /* keep each Source's bit depth */
#define TOVAK_SWITCH_AUDIO_EDIT_RATE "-AudioEditResolution"   /* edit at audio-sample resolution */
#define TOVAK_SWITCH_VIDEO_EDIT_RATE "-VideoEditResolution"   /* edit at video-frame resolution */
#define TOVAK_SWITCH_EXTERNAL "-ExternalAudio"                /* OMF composition with external media files */
#define TOVAK_SWITCH_EMBED "-EmbedAudio"                      /* one OMF file with the audio embedded */
#define TOVAK_SWITCH_OMF1 "-OMFVersion1"                      /* write OMF version 1 */
#define TOVAK_SWITCH_OMF2 "-OMFVersion2"                      /* write OMF version 2 */
#define TOVAK_SWITCH_AIFF "-AudioAIFF"                        /* media in AIFF(-C) format */
#define TOVAK_SWITCH_WAV "-AudioWAV"                          /* media in WAVE format */
#define TOVAK_SWITCH_SILENT "-Silent"                         /* no "OMF Export Complete!" message */

/* The positions of the operations in the table. */
typedef enum TovakSlot {
  TOVAK_SLOT_GET_PLUGIN_KIND = 0,
  TOVAK_SLOT_GET_SHORT_NAME = 1,
  TOVAK_SLOT_GET_VERSION_STRING = 2,
  TOVAK_SLOT_GET_COMPANY_NAME = 3,
  TOVAK_SLOT_QUERY_CAPABILITY_1 = 4,
  TOVAK_SLOT_QUERY_CAPABILITY_2 = 5,
  TOVAK_SLOT_SHOW_EXPORT_SETTINGS = 6,
  TOVAK_SLOT_SET_ADL_PATH = 7,
  TOVAK_SLOT_IMPORT = 8,
  TOVAK_SLOT_EXPORT = 9,
  TOVAK_SLOT_POLL_EXPORT = 10,
  TOVAK_SLOT_SET_HOST_VALUE_11 = 11,
  TOVAK_SLOT_SET_HOST_VALUE_12 = 12,
  TOVAK_SLOT_SET_CURRENT_SOURCE_CALLBACK = 13,
  TOVAK_SLOT_SET_READ_AUDIO_CALLBACK = 14,
  TOVAK_SLOT_SET_SOURCE_LENGTH_CALLBACK = 15,
  TOVAK_SLOT_SET_SOURCE_FORMAT_CALLBACK = 16,
  TOVAK_SLOT_READ_SOURCE_AUDIO = 17,
  TOVAK_SLOT_GET_SOURCE_FORMAT = 18,
  TOVAK_SLOT_APPLY_OPTION_SWITCHES = 19,
  TOVAK_SLOT_GET_SHORT_NAME_2 = 20,
  TOVAK_SLOT_COUNT = 21
} TovakSlot;

/* The table as a C host sees it: the object's first word points to this
 * table, and each operation takes the object as its first argument (the
 * platform's C++ ABI for a class with only virtual operations). */
typedef struct TovakPlugin TovakPlugin;
typedef struct TovakPluginTable {
  uint32_t (*GetPluginKind)(TovakPlugin* self);
  const char* (*GetShortName)(TovakPlugin* self);
  const char* (*GetVersionString)(TovakPlugin* self);
  const char* (*GetCompanyName)(TovakPlugin* self);
  bool (*QueryCapability1)(TovakPlugin* self);
  bool (*QueryCapability2)(TovakPlugin* self);
  TovakExportSettingsBlock* (*ShowExportSettings)(TovakPlugin* self, void* owner, uint32_t* status);
  bool (*SetAdlPath)(TovakPlugin* self, const char* path);
  uint32_t (*Import)(TovakPlugin* self, const char* omfPath, void* owner);
  int32_t (*Export)(TovakPlugin* self, const char* omfPath, void* owner);
  uint32_t (*PollExport)(TovakPlugin* self, uint32_t abort);
  int32_t (*SetHostValue11)(TovakPlugin* self, int32_t value);
  int32_t (*SetHostValue12)(TovakPlugin* self, int32_t value);
  TovakCurrentSourceFn (*SetCurrentSourceCallback)(TovakPlugin* self, TovakCurrentSourceFn fn);
  TovakReadAudioFn (*SetReadAudioCallback)(TovakPlugin* self, TovakReadAudioFn fn);
  TovakSourceLengthFn (*SetSourceLengthCallback)(TovakPlugin* self, TovakSourceLengthFn fn);
  TovakSourceFormatFn (*SetSourceFormatCallback)(TovakPlugin* self, TovakSourceFormatFn fn);
  uint64_t (*ReadSourceAudio)(TovakPlugin* self, void* buffer, uint32_t bufferSize, uint32_t sourceIndex,
                              uint32_t unused1, uint32_t startSample, uint32_t unused2, uint32_t maxSamples,
                              uint32_t unused3, uint32_t* status);
  bool (*GetSourceFormat)(TovakPlugin* self, uint32_t sourceIndex, uint32_t* channelCount, uint32_t* sampleSizeBits,
                          double* sampleRate, uint32_t* zero32, uint64_t* sampleCount, uint64_t* zero64);
  void (*ApplyOptionSwitches)(TovakPlugin* self, const char* switches);
  const char* (*GetShortName2)(TovakPlugin* self);
} TovakPluginTable;
struct TovakPlugin {
  const TovakPluginTable* table;
};

#define TOVAK_SLOT_AT(member, slot) \
  TOVAK_HOST_ASSERT(offsetof(TovakPluginTable, member) == (slot) * sizeof(void (*)(void)), member##_slot)
TOVAK_HOST_ASSERT(sizeof(TovakPluginTable) == TOVAK_SLOT_COUNT * sizeof(void (*)(void)), table_has_21_slots);
TOVAK_HOST_ASSERT(sizeof(TovakPlugin) == sizeof(void*), object_is_one_table_pointer);
TOVAK_SLOT_AT(GetPluginKind, TOVAK_SLOT_GET_PLUGIN_KIND);
TOVAK_SLOT_AT(GetShortName, TOVAK_SLOT_GET_SHORT_NAME);
TOVAK_SLOT_AT(GetVersionString, TOVAK_SLOT_GET_VERSION_STRING);
TOVAK_SLOT_AT(GetCompanyName, TOVAK_SLOT_GET_COMPANY_NAME);
TOVAK_SLOT_AT(QueryCapability1, TOVAK_SLOT_QUERY_CAPABILITY_1);
TOVAK_SLOT_AT(QueryCapability2, TOVAK_SLOT_QUERY_CAPABILITY_2);
TOVAK_SLOT_AT(ShowExportSettings, TOVAK_SLOT_SHOW_EXPORT_SETTINGS);
TOVAK_SLOT_AT(SetAdlPath, TOVAK_SLOT_SET_ADL_PATH);
TOVAK_SLOT_AT(Import, TOVAK_SLOT_IMPORT);
TOVAK_SLOT_AT(Export, TOVAK_SLOT_EXPORT);
TOVAK_SLOT_AT(PollExport, TOVAK_SLOT_POLL_EXPORT);
TOVAK_SLOT_AT(SetHostValue11, TOVAK_SLOT_SET_HOST_VALUE_11);
TOVAK_SLOT_AT(SetHostValue12, TOVAK_SLOT_SET_HOST_VALUE_12);
TOVAK_SLOT_AT(SetCurrentSourceCallback, TOVAK_SLOT_SET_CURRENT_SOURCE_CALLBACK);
TOVAK_SLOT_AT(SetReadAudioCallback, TOVAK_SLOT_SET_READ_AUDIO_CALLBACK);
TOVAK_SLOT_AT(SetSourceLengthCallback, TOVAK_SLOT_SET_SOURCE_LENGTH_CALLBACK);
TOVAK_SLOT_AT(SetSourceFormatCallback, TOVAK_SLOT_SET_SOURCE_FORMAT_CALLBACK);
TOVAK_SLOT_AT(ReadSourceAudio, TOVAK_SLOT_READ_SOURCE_AUDIO);
TOVAK_SLOT_AT(GetSourceFormat, TOVAK_SLOT_GET_SOURCE_FORMAT);
TOVAK_SLOT_AT(ApplyOptionSwitches, TOVAK_SLOT_APPLY_OPTION_SWITCHES);
TOVAK_SLOT_AT(GetShortName2, TOVAK_SLOT_GET_SHORT_NAME_2);
#undef TOVAK_SLOT_AT

#define TOVAK_PLUGIN_SYMBOL "plugin"

#ifdef __cplusplus
}

#include <type_traits>

/* The table of operations, in slot order, for C++ hosts. Every operation is
 * noexcept. The destructor is protected and not virtual: the table holds
 * exactly the 21 operations, and a host cannot delete the object. */
class TovakPluginInterface {
 public:
  virtual uint32_t GetPluginKind() noexcept = 0;                                 /* 0 */
  virtual const char* GetShortName() noexcept = 0;                               /* 1 */
  virtual const char* GetVersionString() noexcept = 0;                           /* 2 */
  virtual const char* GetCompanyName() noexcept = 0;                             /* 3 */
  virtual bool QueryCapability1() noexcept = 0;                                  /* 4 */
  virtual bool QueryCapability2() noexcept = 0;                                  /* 5 */
  virtual TovakExportSettingsBlock* ShowExportSettings(void* owner, uint32_t* status) noexcept = 0; /* 6 */
  virtual bool SetAdlPath(const char* path) noexcept = 0;                        /* 7 */
  virtual uint32_t Import(const char* omfPath, void* owner) noexcept = 0;        /* 8 */
  virtual int32_t Export(const char* omfPath, void* owner) noexcept = 0;         /* 9 */
  virtual uint32_t PollExport(uint32_t abort) noexcept = 0;                      /* 10 */
  virtual int32_t SetHostValue11(int32_t value) noexcept = 0;                    /* 11 */
  virtual int32_t SetHostValue12(int32_t value) noexcept = 0;                    /* 12 */
  virtual TovakCurrentSourceFn SetCurrentSourceCallback(TovakCurrentSourceFn fn) noexcept = 0; /* 13 */
  virtual TovakReadAudioFn SetReadAudioCallback(TovakReadAudioFn fn) noexcept = 0;             /* 14 */
  virtual TovakSourceLengthFn SetSourceLengthCallback(TovakSourceLengthFn fn) noexcept = 0;    /* 15 */
  virtual TovakSourceFormatFn SetSourceFormatCallback(TovakSourceFormatFn fn) noexcept = 0;    /* 16 */
  virtual uint64_t ReadSourceAudio(void* buffer, uint32_t bufferSize, uint32_t sourceIndex, uint32_t unused1,
                                   uint32_t startSample, uint32_t unused2, uint32_t maxSamples, uint32_t unused3,
                                   uint32_t* status) noexcept = 0;               /* 17 */
  virtual bool GetSourceFormat(uint32_t sourceIndex, uint32_t* channelCount, uint32_t* sampleSizeBits,
                               double* sampleRate, uint32_t* zero32, uint64_t* sampleCount,
                               uint64_t* zero64) noexcept = 0;                   /* 18 */
  virtual void ApplyOptionSwitches(const char* switches) noexcept = 0;           /* 19 */
  virtual const char* GetShortName2() noexcept = 0;                              /* 20: same as slot 1 */

 protected:
  TovakPluginInterface() = default;
  TovakPluginInterface(const TovakPluginInterface&) = default;
  TovakPluginInterface& operator=(const TovakPluginInterface&) = default;
  ~TovakPluginInterface() = default;
};

static_assert(std::is_polymorphic<TovakPluginInterface>::value, "the object starts with its table pointer");
static_assert(sizeof(TovakPluginInterface) == sizeof(TovakPlugin), "the object holds its table pointer only");
static_assert(!std::has_virtual_destructor<TovakPluginInterface>::value,
              "a destructor would take table slots");
static_assert(!std::is_destructible<TovakPluginInterface>::value, "a host must not delete the object");
#endif

#endif /* TOVAKOMF_HOST_H */
