/*
 * Opens and replaces files on the disk; it holds no state, so each call resolves its name anew.
 */
#pragma once

#include "files/file_system.h"

namespace tolvane {

class DiskFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputStream> openInput(const FileName& name) override;
  std::unique_ptr<OutputStream> createOutput(const FileName& name,
                                             const FileIdentity& input) override;
};

}  // namespace tolvane
