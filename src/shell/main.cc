#include <exception>
#include <memory>
#include <new>

#include "console/make_console.h"
#include "files/disk_file_system.h"
#include "process/cleanup.h"
#include "process/process.h"
#include "process/standard_streams.h"
#include "shell/start.h"
#include "shell/usage.h"

namespace {

using namespace tolvane;

// Room set aside at the start and given back when memory runs out, so that the failure can
// still be thrown, caught and shown.
constexpr size_t kReserveSize = 64 * 1024;
char* reserve = nullptr;

void onAllocationFailure() {
  delete[] reserve;
  reserve = nullptr;
  throw std::bad_alloc();
}

// Memory that runs out where nothing may throw (a destructor, a call that promises not to), or
// with no room left even for the exception (the terminate then comes without one), still ends
// the run as out of memory, not as a crash. Any other exception here is a fault: it aborts.
[[noreturn]] void onTerminate() noexcept {
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
    } catch (...) {
      std::abort();  // cleaned up by the handler of SIGABRT
    }
  }
  runEmergencyCleanup();
  if (outputCommitted()) _exit(kExitFinished);
  writeErrorLine(kFailureWords[kOutOfMemory]);
  _exit(kExitFailure);
}

// Out of memory outside the run: on the console when it can still show it, else on standard
// error.
void reportOutOfMemory(Console* console) noexcept {
  if (console != nullptr) {
    try {
      console->printLine(kFailureWords[kOutOfMemory]);
      return;
    } catch (...) {
    }
    console->finish();
  }
  writeErrorLine(kFailureWords[kOutOfMemory]);
}

}  // namespace

int main(int argc, char** argv) {
  reserveStandardStreams();
  std::set_terminate(onTerminate);
  std::set_new_handler(onAllocationFailure);
  DiskFileSystem disk;
  std::unique_ptr<Console> console;
  int status = kExitFailure;
  try {
    reserve = new char[kReserveSize];
    if (auto information = informationAsked(argc, argv)) {
      writeToStream(kStandardOutput, *information);
      return kExitFinished;
    }
    installSignalCleanup();
    console = makeConsole();
    status = startProgram(argc, argv, *console, disk);
  } catch (const std::bad_alloc&) {
    if (outputCommitted()) {
      status = kExitFinished;
    } else {
      reportOutOfMemory(console.get());
      status = kExitFailure;
    }
  }
  if (console) console->finish();
  return status;
}
