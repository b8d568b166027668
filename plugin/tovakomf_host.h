/* TovakOMF host interface.
 *
 * The library exports one object, `plugin`. Its first word points to a table
 * of 21 operations, called by position; TovakPluginInterface below declares
 * them in slot order. Texts are UTF-8 byte strings; a window is an opaque
 * owner handle that the library never dereferences.
 */
#ifndef TOVAKOMF_HOST_H
#define TOVAKOMF_HOST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The 20-byte block ShowExportSettings returns (little-endian). */
#pragma pack(push, 1)
typedef struct TovakExportSettingsBlock {
  uint32_t size;         /* always 20 */
  uint8_t external;      /* 1 = composition with external media, 0 = embedded media */
  uint8_t unused1[3];
  uint32_t aiff;         /* 1 = AIFF, 0 = WAVE */
  uint32_t bitDepth;     /* 0 = 16-bit, 1 = 24-bit, 2 = keep original */
  uint8_t videoEditRate; /* 1 = video-frame edit resolution, 0 = audio sample */
  uint8_t unused2[3];
} TovakExportSettingsBlock;
#pragma pack(pop)

/* Host functions handed over before an export; the library calls them from
 * its export worker thread. */
typedef int32_t (*TovakCurrentSourceFn)(void);
typedef uint64_t (*TovakSourceLengthFn)(uint32_t sourceNumber);
typedef int32_t (*TovakSourceFormatFn)(uint32_t sourceNumber, uint32_t* channelCount, uint32_t* bitsPerSample,
                                       uint32_t zero1, uint32_t zero2);
typedef uint32_t (*TovakReadAudioFn)(void* buffer, uint32_t bufferSize, uint32_t depthFlag, uint32_t secondFlag,
                                     uint32_t sourceNumber, uint32_t channel, uint32_t positionLow,
                                     uint32_t positionHigh, uint32_t frameCount, uint32_t zero, uint32_t* status);

/* Answers of Import, Export and PollExport. */
enum {
  TOVAK_IMPORT_DONE = 0,
  TOVAK_IMPORT_FAILED = 3,
  TOVAK_EXPORT_STARTED = 0,
  TOVAK_EXPORT_NO_TARGET = 3,
  TOVAK_EXPORT_ADL_UNREADABLE = 4,
  TOVAK_POLL_IDLE = 0,
  TOVAK_POLL_FAILED = 1,
  TOVAK_POLL_RUNNING = 2
};

#ifdef __cplusplus
}

/* The table of operations, in slot order. No virtual destructor: the host
 * never deletes the object. */
class TovakPluginInterface {
 public:
  virtual uint32_t GetPluginKind() = 0;                                          /* 0 */
  virtual const char* GetShortName() = 0;                                        /* 1 */
  virtual const char* GetVersionString() = 0;                                    /* 2 */
  virtual const char* GetCompanyName() = 0;                                      /* 3 */
  virtual bool QueryCapability1() = 0;                                           /* 4 */
  virtual bool QueryCapability2() = 0;                                           /* 5 */
  virtual TovakExportSettingsBlock* ShowExportSettings(void* owner, uint32_t* status) = 0; /* 6 */
  virtual bool SetAdlPath(const char* path) = 0;                                 /* 7 */
  virtual uint32_t Import(const char* omfPath, void* owner) = 0;                 /* 8 */
  virtual int32_t Export(const char* omfPath, void* owner) = 0;                  /* 9 */
  virtual uint32_t PollExport(uint32_t abort) = 0;                               /* 10 */
  virtual int32_t SetHostValue11(int32_t value) = 0;                             /* 11 */
  virtual int32_t SetHostValue12(int32_t value) = 0;                             /* 12 */
  virtual TovakCurrentSourceFn SetCurrentSourceCallback(TovakCurrentSourceFn fn) = 0; /* 13 */
  virtual TovakReadAudioFn SetReadAudioCallback(TovakReadAudioFn fn) = 0;        /* 14 */
  virtual TovakSourceLengthFn SetSourceLengthCallback(TovakSourceLengthFn fn) = 0; /* 15 */
  virtual TovakSourceFormatFn SetSourceFormatCallback(TovakSourceFormatFn fn) = 0; /* 16 */
  virtual uint64_t ReadSourceAudio(void* buffer, uint32_t bufferSize, uint32_t sourceIndex, uint32_t unused1,
                                   uint32_t startSample, uint32_t unused2, uint32_t maxSamples, uint32_t unused3,
                                   uint32_t* status) = 0;                        /* 17 */
  virtual bool GetSourceFormat(uint32_t sourceIndex, uint32_t* channelCount, uint32_t* sampleSizeBits,
                               double* sampleRate, uint32_t* zero32, uint64_t* sampleCount,
                               uint64_t* zero64) = 0;                            /* 18 */
  virtual void ApplyOptionSwitches(const char* switches) = 0;                    /* 19 */
  virtual const char* GetShortName2() = 0;                                       /* 20: same as slot 1 */
};

#define TOVAK_PLUGIN_SYMBOL "plugin"
#endif

#endif /* TOVAKOMF_HOST_H */
