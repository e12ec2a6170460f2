#pragma once

#include "text/files/file_system.h"

namespace tolvane {

class DiskFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputStream> openInput(const FileName& name) override;
  std::optional<FileIdentity> identify(const FileName& name) override;
  std::unique_ptr<OutputStream> createOutput(const FileName& name) override;
};

}  // namespace tolvane
