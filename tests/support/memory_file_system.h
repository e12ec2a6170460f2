#pragma once

#include <map>
#include <string>

#include "files/file_system.h"

namespace tolvane {

/// Files held in memory, named exactly as the run holds the name; for tests and the fuzzer.
class MemoryFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputStream> openInput(const FileName& name) override;
  std::unique_ptr<OutputStream> createOutput(const FileName& name,
                                             const FileIdentity& input) override;

  /// The files by name; tests put inputs here and read outputs back.
  std::map<std::string, std::string> files;
  /// When set, writes fail with "Disk full" once a file would pass this many bytes.
  size_t sizeLimit = static_cast<size_t>(-1);
};

}  // namespace tolvane
