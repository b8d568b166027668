// Whether a path names a regular file: what a media search may settle on.
// Folders, devices, FIFOs and sockets are not, so nothing ever opens them.
#pragma once
#include <string>

namespace tovak {

enum class PathKind {
  Missing,      // nothing at the path (or nothing the system lets us see)
  RegularFile,  // a regular file, or a link that leads to one
  Other,        // a folder, device, FIFO, socket: never read or replaced
};

// What is at the path, links followed. On Windows a device name ("NUL",
// "C:\x\CON.wav") is a device in every folder.
PathKind KindOfPath(const std::string& path);

// True for a regular file, or a link that leads to one.
bool IsRegularFile(const std::string& path);

}  // namespace tovak
