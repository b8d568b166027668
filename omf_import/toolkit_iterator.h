// A toolkit iterator that is disposed on every path out of a walk.
#pragma once
#include "omf/toolkit/omf_toolkit.h"

namespace tovak {

class ToolkitIterator {
 public:
  explicit ToolkitIterator(omfHdl_t file) : file_(file) {}
  ~ToolkitIterator() {
    if (iterator_) omfiIteratorDispose(file_, iterator_);
  }
  ToolkitIterator(const ToolkitIterator&) = delete;
  ToolkitIterator& operator=(const ToolkitIterator&) = delete;

  omfErr_t Alloc() { return omfiIteratorAlloc(file_, &iterator_); }
  omfIterHdl_t get() const { return iterator_; }

 private:
  omfHdl_t file_;
  omfIterHdl_t iterator_ = nullptr;
};

}  // namespace tovak
