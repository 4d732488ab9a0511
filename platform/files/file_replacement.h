#pragma once
// A file written whole before it takes the place of an existing one: the bytes go to a temporary
// file in the target's folder, which is renamed over the target only when complete, so a failed
// write leaves the old file as it was.

#include <string>

#include "platform/core/text.h"

class FileReplacement {
  public:
    // Makes the temporary file, with the target's permissions and, where allowed, its owner and
    // group. Links are followed to the file they name, which is created when it does not exist.
    // A target that exists but is no regular file (a device, a pipe) cannot be replaced by a
    // rename and is written directly.
    explicit FileReplacement(const Text& target);
    // Removes the temporary file unless Commit has put it in place.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The name to write to; empty when the target cannot be written: an empty name, a missing or
    // unwritable folder, an existing file without write permission, a loop of links.
    const Text& WriteName() const { return writeName_; }

    // Puts the written file in place of the target; false when that fails (the temporary is then
    // removed and the target left as it was). A file with more than one hard link is written over
    // in place from the complete temporary instead, so that each of its names shows the new
    // content; there only a failing disk in the middle of that copy leaves the target part-written.
    bool Commit();

  private:
    Text target_;
    Text writeName_;
    bool temporary_ = false;
    bool inPlace_ = false;
};
