// The file work a conversion cannot leave out, without the conversion: reads the input whole,
// writes as many bytes as the new file holds (the input's bytes, again and again) in blocks of
// 64 KiB into a temporary beside the target, syncs it, renames it over the target and syncs the
// directory, as tolvane does. Timed beside tolvane and cp, it shows how much of a run's time is
// left for converting at all.
//
// Usage: io_floor SOURCE TARGET BYTES
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: io_floor SOURCE TARGET BYTES\n");
    return 2;
  }
  const size_t total = std::strtoull(argv[3], nullptr, 10);
  int in = open(argv[1], O_RDONLY);
  if (in < 0) return 1;
  std::vector<char> input;
  char block[64 * 1024];
  for (ssize_t got; (got = read(in, block, sizeof block)) > 0;)
    input.insert(input.end(), block, block + got);
  close(in);
  std::string temporary = std::string(argv[2]) + ".floor";
  int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return 1;
  for (size_t put = 0; put < total && !input.empty();) {
    size_t at = put % input.size();
    size_t n = std::min({sizeof block, total - put, input.size() - at});
    if (write(out, input.data() + at, n) != static_cast<ssize_t>(n)) return 1;
    put += n;
  }
  if (fsync(out) != 0 || close(out) != 0) return 1;
  if (rename(temporary.c_str(), argv[2]) != 0) return 1;
  int directory = open(".", O_RDONLY | O_DIRECTORY);
  fsync(directory);
  close(directory);
  return 0;
}
