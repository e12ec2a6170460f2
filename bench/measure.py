#!/usr/bin/env python3
"""Times tolvane on the inputs that generate.py wrote and prints the figures.

For each input: the median wall time of a whole conversion (output file written, standard output
to /dev/null) and the median of cp of the same file, taken in pairs in one run (tolvane, then cp,
and again), and their ratio; beside them, in the same turns, io_floor: the file work of the
conversion (read the input, write and sync as many bytes as the new file holds, rename, sync the
directory) without converting, which shows what part of a run the conversion itself is; the peak resident memory; where valgrind is installed, the
instructions per input byte (for the empty input: the instructions of the whole run). Then the
real programs once more inside one tmux pane of 80 x 25: in turns with the pane as standard
output and with a pipe as standard output.

Exit status 1 when a conversion does not finish with status 0.
"""

import argparse
import re
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

# (source, target, what, instructions target, cp ratio target)
INPUTS = [("CORPUS.BAS", "CORPNEW.BAS", "real programs, 8000 lines", 60, 2.0),
          ("PROGRAM.BAS", "PROGNEW.BAS", "generated program, 8000 lines", None, None),
          ("HOSTILE.BAS", "HOSTNEW.BAS", "hostile file, 50 long lines", 60, 3.0),
          ("EMPTY.BAS", "EMPTNEW.BAS", "empty input", None, 1.1)]
TARGET_PEAK_MIB = 4
TARGET_TERMINAL_RATIO = 1.1
TERMINAL_INPUT = ("CORPUS.BAS", "CORPNEW.BAS")
HOSTILE_INPUT = ("HOSTILE.BAS", "HOSTNEW.BAS")
MINIMUM_PAIRS = 21
TERMINAL_RUNS = 20
DIRECTORY_SYNC_SHARE = 0.1  # the directory's fsync is kept while it costs at most this share
RUN_CHILD = None  # the path of the run_child launcher, from --run-child
IO_FLOOR = None  # the path of io_floor, from --io-floor


def run_once(command, cwd, output="quiet"):
    """Wall seconds, exit status and peak resident KiB of one run of command, as run_child
    measures them (standard output to /dev/null, to a pipe, or inherited)."""
    launcher = [RUN_CHILD] + {"quiet": ["--quiet"], "pipe": ["--pipe"], "inherit": []}[output]
    done = subprocess.run(launcher + command, cwd=cwd, stderr=subprocess.PIPE, text=True,
                          check=True)
    seconds, status, kib = done.stderr.split()
    return float(seconds), int(status), int(kib)


def converter_and_copy(binary, directory, source, target, pairs):
    """Medians of tolvane, of cp and of the file work alone, taken in turns so that all see the
    same machine."""
    ours, copies, floors, peak = [], [], [], 0
    for _ in range(pairs):
        seconds, status, kib = run_once([binary, source, target], directory)
        if status != 0:
            sys.exit(f"tolvane {source} {target} ended with status {status}")
        ours.append(seconds)
        peak = max(peak, kib)
        copies.append(run_once(["cp", source, "COPY.BAS"], directory)[0])
        written = (Path(directory) / target).stat().st_size
        seconds, status, _ = run_once([IO_FLOOR, source, "FLOOR.BAS", str(written)], directory)
        if status != 0:
            sys.exit(f"io_floor {source} ended with status {status}")
        floors.append(seconds)
    return (statistics.median(ours), statistics.median(copies), statistics.median(floors),
            peak / 1024)


# The steps whose share of a run is shown (inclusive: with everything they call).
STEPS = [("Pass 1", "scanLineNumbers"), ("Pass 2", "checkReferences"),
         ("  its sweep", "findReferences"), ("Pass 3", "convertLine"),
         ("  preparing the two copies", "prepareLine"),
         ("  finding the IF edits", "findIfEdits"), ("  finding the NEXT edits", "findNextEdits"),
         ("  one rebuild: references, edits", "rewriteReferences"),
         ("  writing the statements", "writeStatements"),
         ("reading the lines (all passes)", "readSourceLine")]


def instructions(binary, directory, source, target):
    """Instructions of one whole run counted by callgrind, and the share of each step (when
    callgrind_annotate is there), or (None, {}) without valgrind."""
    if not shutil.which("valgrind"):
        return None, {}
    with tempfile.TemporaryDirectory() as scratch:
        out = Path(scratch) / "callgrind.out"
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                        binary, source, target], cwd=directory, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        total = None
        for line in out.read_text().splitlines():
            if line.startswith(("summary:", "totals:")):
                total = int(line.split()[1])
        shares = {}
        if total and shutil.which("callgrind_annotate"):
            listing = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100",
                                      str(out)], capture_output=True, text=True).stdout
            for what, function in STEPS:
                for line in listing.splitlines():
                    # The function itself: not a call to it, nor a part the compiler split off
                    # ("[clone .cold]"), nor callgrind's count around a cycle ("...'2").
                    if (f"tolvane::{function}(" in line and "=>" not in line
                            and "[clone" not in line and not re.search(r"\)'\d", line)):
                        shares[what] = int(line.split()[0].replace(",", "")) / total
                        break
        return total, shares


def syncs(binary, directory, source, target, runs):
    """Median seconds of the output file's fsync and of the directory's fsync after the rename,
    as strace -T times them (strace adds a little to each), or None without strace."""
    if not shutil.which("strace"):
        return None
    files, directories = [], []
    for _ in range(runs):
        done = subprocess.run(["strace", "-T", "-e", "trace=fsync", binary, source, target],
                              cwd=directory, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              text=True, check=True)
        times = [float(line.rsplit("<", 1)[1].rstrip(">"))
                 for line in done.stderr.splitlines() if line.startswith("fsync(")]
        if len(times) != 2:
            sys.exit(f"expected two fsync calls, saw {len(times)}")
        files.append(times[0])
        directories.append(times[1])
    return statistics.median(files), statistics.median(directories)


def on_terminal(binary, directory, source, target, runs):
    """Median seconds on the pane and through a pipe, taken in turns in one tmux pane of 80 x 25."""
    if not shutil.which("tmux"):
        return None
    socket = f"tolvane-bench-{os.getpid()}"
    result = Path(directory) / "terminal-seconds.txt"
    result.unlink(missing_ok=True)
    inner = " ".join([
        sys.executable, os.path.abspath(__file__), "--run-child", RUN_CHILD,
        "--time-on-tty", str(result),
        "--runs", str(runs), "--", binary, source, target])
    tmux = ["tmux", "-L", socket, "-f", "/dev/null"]
    env = dict(os.environ, TERM=os.environ.get("TERM") or "xterm")
    try:
        subprocess.run(tmux + ["new-session", "-d", "-x", "80", "-y", "25", "-c", directory,
                               f"{inner}; tmux -L {socket} wait-for -S done"],
                       check=True, env=env)
        # Returns when the pane signals; a run that hangs is given up after two minutes.
        subprocess.run(tmux + ["wait-for", "done"], timeout=120, check=True)
    finally:
        subprocess.run(tmux + ["kill-server"], stderr=subprocess.DEVNULL)
    if not result.exists():
        sys.exit("the run inside tmux left no result")
    words = result.read_text().split()
    if words[0] != "ok":
        sys.exit(f"tolvane inside tmux ended with status {words[1]}")
    return float(words[1]), float(words[2])


def time_on_tty(result, runs, command):
    """Inside tmux: the medians on the terminal and through a pipe, written to result."""
    pane, pipe = [], []
    for _ in range(runs):
        for output, times in (("inherit", pane), ("pipe", pipe)):
            seconds, status, _ = run_once(command, os.getcwd(), output)
            if status != 0:
                Path(result).write_text(f"failed {status}\n")
                return
            times.append(seconds)
    Path(result).write_text(f"ok {statistics.median(pane)} {statistics.median(pipe)}\n")


def machine():
    model = "unknown CPU"
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    return f"{os.cpu_count()} CPUs, {model}"


def verdict(ok):
    return "met" if ok else "NOT MET"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--run-child", required=True)
    parser.add_argument("--binary")
    parser.add_argument("--io-floor")
    parser.add_argument("--dir")
    parser.add_argument("--runs", type=int, default=MINIMUM_PAIRS)
    parser.add_argument("--time-on-tty")
    parser.add_argument("command", nargs="*")
    args = parser.parse_args()
    global RUN_CHILD
    RUN_CHILD = os.path.abspath(args.run_child)
    if args.time_on_tty:
        time_on_tty(args.time_on_tty, args.runs, args.command)
        return
    global IO_FLOOR
    IO_FLOOR = os.path.abspath(args.io_floor)
    binary = os.path.abspath(args.binary)
    directory = os.path.abspath(args.dir)
    pairs = max(args.runs, MINIMUM_PAIRS)

    print(f"machine: {machine()}; medians of {pairs} turns (tolvane, cp, the file work alone)")
    print(f"{'input':30} {'bytes':>9} {'tolvane':>9} {'cp':>8} {'ratio':>6} "
          f"{'peak RSS':>9} {'instr/byte':>12} {'file work':>10} {'ratio':>6}")
    checks = []
    floors = []
    peaks = []
    profiles = []
    for source, target, what, instruction_target, ratio_target in INPUTS:
        size = (Path(directory) / source).stat().st_size
        ours, copy, floor, peak = converter_and_copy(binary, directory, source, target, pairs)
        count, shares = instructions(binary, directory, source, target)
        if shares and size > 0 and instruction_target is not None:
            profiles.append((what, count, shares))
        if count is None:
            per_byte = f"{'-':>12}"
        elif size == 0:
            per_byte = f"{count / 1e6:9.2f} M"
        else:
            per_byte = f"{count / size:12.1f}"
        ratio = ours / copy
        print(f"{what:30} {size:9d} {ours * 1e3:7.2f}ms {copy * 1e3:6.2f}ms {ratio:6.2f} "
              f"{peak:6.2f}MiB {per_byte} {floor * 1e3:8.2f}ms {floor / copy:6.2f}")
        if ratio_target is not None:
            floors.append((what, ours, copy, floor, ratio_target))
        peaks.append(peak)
        if source == TERMINAL_INPUT[0]:
            figures_of_real = ours
        if source == HOSTILE_INPUT[0]:
            figures_of_hostile = ours
        if instruction_target is not None and count is not None:
            checks.append((f"{what}, at most {instruction_target} instructions per byte",
                           f"{count / size:.1f}", count / size <= instruction_target))
        if ratio_target is not None:
            checks.append((f"{what}, at most {ratio_target} times cp", f"{ratio:.2f}",
                           ratio <= ratio_target))
    checks.append((f"peak memory at most {TARGET_PEAK_MIB} MiB", f"{max(peaks):.2f} MiB",
                   max(peaks) <= TARGET_PEAK_MIB))

    for what, ours, copy, floor, ratio_target in floors:
        print(f"the file work alone, {what}: {floor / copy:.2f} times cp; at {ratio_target} times "
              f"cp the conversion may take {max(ratio_target * copy - floor, 0) * 1e3:.2f}ms, "
              f"it takes {max(ours - floor, 0) * 1e3:.2f}ms")

    synced = syncs(binary, directory, *TERMINAL_INPUT, pairs)
    if synced is None:
        print("fsync: strace is not installed, not measured")
    else:
        file_sync, directory_sync = synced
        share = directory_sync / figures_of_real
        print(f"fsync (strace -T), real programs: the file's {file_sync * 1e3:.2f}ms, the "
              f"directory's {directory_sync * 1e3:.2f}ms, {share * 100:.1f}% of the run "
              f"({'within' if share <= DIRECTORY_SYNC_SHARE else 'over'} the limit of "
              f"{DIRECTORY_SYNC_SHARE * 100:.0f}%)")
        # The hostile file's output is the largest, so its file's fsync weighs most there.
        file_sync, directory_sync = syncs(binary, directory, *HOSTILE_INPUT, pairs)
        print(f"fsync (strace -T), hostile file: the file's {file_sync * 1e3:.2f}ms, the "
              f"directory's {directory_sync * 1e3:.2f}ms, together "
              f"{(file_sync + directory_sync) / figures_of_hostile * 100:.1f}% of the run")

    terminal = on_terminal(binary, directory, *TERMINAL_INPUT, TERMINAL_RUNS)
    if terminal is None:
        print("terminal: tmux is not installed, not measured")
    else:
        pane, pipe = terminal
        print(f"terminal (tmux, 80 x 25, {TERMINAL_RUNS} runs each in one pane), real programs: "
              f"{pane * 1e3:.2f}ms on the pane against {pipe * 1e3:.2f}ms through a pipe, "
              f"ratio {pane / pipe:.2f}")
        checks.append((f"terminal, at most {TARGET_TERMINAL_RATIO} times the piped run",
                       f"{pane / pipe:.2f}", pane / pipe <= TARGET_TERMINAL_RATIO))
    if not shutil.which("valgrind"):
        print("instructions: valgrind is not installed, not counted")
    for what, count, shares in profiles:
        print(f"where the instructions go, {what} ({count / 1e6:.1f} M):")
        for step, share in shares.items():
            print(f"  {step:34} {share * 100:5.1f} %")

    print("targets:")
    for what, figure, ok in checks:
        print(f"  {what}: {figure}, {verdict(ok)}")


if __name__ == "__main__":
    main()
