#include "shell/start.h"
#include "shell/usage.h"
#include "text/console/make_console.h"
#include "text/files/disk_file_system.h"
#include "text/process/cleanup.h"
#include "text/process/process.h"
#include "text/process/standard_streams.h"

int main(int argc, char** argv) {
  using namespace tolvane;
  reserveStandardStreams();
  if (auto information = informationAsked(argc, argv)) {
    writeToStream(kStandardOutput, *information);
    return kExitFinished;
  }
  installSignalCleanup();
  DiskFileSystem disk;
  auto console = makeConsole();
  int status = kExitFailure;
  try {
    status = startProgram(commandTail(argc, argv), typedCommandTail(argc, argv), *console, disk);
  } catch (const Failure& failure) {
    console->printLine(failure.what());  // a command tail longer than any text
    console->noteStop(failure.what());
  }
  console->finish();
  return status;
}
