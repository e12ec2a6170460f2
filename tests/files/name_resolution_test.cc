/*
 * Checks how a name is matched against the entries on disk when letter case or separators differ,
 * both for files that must exist and for outputs that may be new. Each test builds a real
 * directory tree, passes a name through one of the two resolvers and compares the path found, or
 * the words of the failure. A name carries a held and a typed spelling, and the last test shows
 * how they compete. The tree holds entries that differ in case alone, so it needs a case-sensitive
 * file system.
 */
#include "files/name_resolution.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/failure_words.h"
#include "support/run_binary.h"

namespace tolvane {
namespace {

using testing::failureWords;
using testing::TempDir;

/// A directory whose entries differ in letter case in every way the rules care about.
struct CaseTree {
  TempDir dir;
  CaseTree() {
    // mkdir makes one level at a time, so Sub must come before Sub/Deep. The pair dd and Dd gives
    // a directory name with two matches.
    for (const char* d : {"Sub", "Sub/Deep", "dd", "Dd"}) mkdir(dir.file(d).c_str(), 0777);
    for (const char* f :
         {"prog.bas", "Sub/Deep/x.bas", "Mix.bas", "MIX.BAS", "\x9A.bas", "dd/x.bas"})
      dir.write(f, "10 END\r\n");
    // A link whose target does not exist: the entry is found by name, but going through it must
    // fail as "Path not found".
    symlink("missing", dir.file("gone").c_str());
  }
  /// The path a resolver gives for name inside the tree, cut back to the part inside it.
  std::string resolved(std::string (*resolve)(const FileName&), const std::string& name,
                       const std::string& typed = "") {
    // The held spelling comes first, the typed one second. Without a typed one both are the same,
    // so the simpler tests see matching by the held name alone.
    FileName both(dir.path() + "/" + name, dir.path() + "/" + (typed.empty() ? name : typed));
    std::string words = failureWords([&] { path_ = resolve(both); });
    if (words != "no failure") return words;
    // Cuts off the temporary directory and the slash behind it, so rows can state paths relative
    // to the tree.
    return path_.substr(dir.path().size() + 1);
  }

 private:
  std::string path_;
};

struct Case {
  const char* name;
  const char* result;
};

TEST(ResolveExistingName, MatchesLetterCaseAndBothSeparators) {
  // Each part is matched by itself, and "." and ".." stay in the path. An exact match wins, a
  // single case variant is accepted, and several without an exact one are refused: DD fits both dd
  // and Dd, so "DD/X.BAS" fails although dd alone holds x.bas.
  const Case cases[] = {
      {"prog.bas", "prog.bas"},
      {"PROG.BAS", "prog.bas"},
      {"SUB/DEEP/X.BAS", "Sub/Deep/x.bas"},
      {"sub\\deep\\x.BAS", "Sub/Deep/x.bas"},
      {"SUB//DEEP\\\\X.BAS", "Sub/Deep/x.bas"},
      {"Sub/./DEEP/../deep/X.bas", "Sub/./Deep/../Deep/x.bas"},
      {"MIX.BAS", "MIX.BAS"},  // an exact match wins over its case variants
      {"Mix.bas", "Mix.bas"},
      {"mix.bas", "Bad file name"},
      {"DD/X.BAS", "Bad file name"},
      {"dd/X.BAS", "dd/x.bas"},
      {"\x81.BAS", "File not found"},  // only ASCII letters match in either case
      {"\x9A.BAS", "\x9A.bas"},
      {"NONE.BAS", "File not found"},
      {"NODIR/X.BAS", "Path not found"},
      {"PROG.BAS/X.BAS", "Path not found"},
      {"SUB/NODIR/X.BAS", "Path not found"},
      {"GONE/X.BAS", "Path not found"},
  };
  CaseTree tree;
  for (const auto& c : cases)
    EXPECT_EQ(tree.resolved(resolveExistingName, c.name), c.result) << c.name;
  // The length of 9 carries the NUL into the name. Passed on as a C string, the path would end at
  // "PROG" and mean another file, so the name is refused.
  EXPECT_EQ(failureWords([] { resolveExistingName(Text("PROG\0.BAS", 9)); }), "Bad file name");
}

TEST(ResolveOutputName, KeepsANewNameAsGiven) {
  // Directories must exist and take their spelling from the disk, but a last part without a match
  // stays as given: "sub\DEEP\New.Bas" becomes "Sub/Deep/New.Bas". A name that ends in a separator
  // has no file part and is an access error.
  const Case cases[] = {
      {"NEW.BAS", "NEW.BAS"},
      {"PROG.BAS", "prog.bas"},
      {"sub\\DEEP\\New.Bas", "Sub/Deep/New.Bas"},
      {"MIX.BAS", "MIX.BAS"},
      {"mix.bas", "Bad file name"},
      {"DD/NEW.BAS", "Bad file name"},
      {"NODIR/NEW.BAS", "Path not found"},
      {"GONE/NEW.BAS", "Path not found"},
      {"SUB/", "Path/File access error"},
  };
  CaseTree tree;
  for (const auto& c : cases)
    EXPECT_EQ(tree.resolved(resolveOutputName, c.name), c.result) << c.name;
  EXPECT_EQ(failureWords([] { resolveOutputName(Text("NEW\0.BAS", 8)); }), "Bad file name");
}

TEST(ResolveNames, TryTheTypedSpellingFirstThenTheHeldOne) {
  struct Spelt {
    const char* held;
    const char* typed;
    const char* existing;
    const char* output;
  };
  // For each part the order is the typed spelling, then the held one, then a case variant. In
  // "Dd/x.bas" the typed Dd exists and is taken, so the x.bas in dd is not found, and an output
  // would be new in Dd. In "sub/deep/new.bas" the directories fall back to Sub/Deep while the new
  // file keeps its typed small letters.
  const Spelt cases[] = {
      {"MIX.BAS", "mix.bas", "MIX.BAS", "MIX.BAS"},  // no typed entry: the held one exactly
      {"MIX.BAS", "Mix.bas", "Mix.bas", "Mix.bas"},
      {"MIX.BAS", "MiX.bAs", "MIX.BAS", "MIX.BAS"},
      {"DD/X.BAS", "Dd/x.bas", "File not found", "Dd/x.bas"},  // each part typed first
      {"DD/X.BAS", "dd/x.bas", "dd/x.bas", "dd/x.bas"},
      {"SUB/DEEP/NEW.BAS", "sub/deep/new.bas", "File not found", "Sub/Deep/new.bas"},
      {"PROG.BAS", "prog.bas", "prog.bas", "prog.bas"},
      {"NEW.BAS", "new.bas", "File not found", "new.bas"},
  };
  CaseTree tree;
  for (const auto& c : cases) {
    EXPECT_EQ(tree.resolved(resolveExistingName, c.held, c.typed), c.existing) << c.typed;
    EXPECT_EQ(tree.resolved(resolveOutputName, c.held, c.typed), c.output) << c.typed;
  }
}

}  // namespace
}  // namespace tolvane
