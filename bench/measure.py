#!/usr/bin/env python3
"""Times tolvane on the inputs that generate.py wrote and prints the figures.

For each input: the median wall time of a whole conversion (output file written, standard output
to /dev/null) beside the median of cp of the same file, measured in the same run, and their
ratio; the peak resident memory; where valgrind is installed, the instructions per input byte.
Then the 8000-line conversion once more with a real terminal as standard output: tmux at 80 x 25.

Exit status 1 when a conversion does not finish with status 0.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

INPUTS = [("PROGRAM.BAS", "PROGNEW.BAS", "8000-line program"),
          ("HOSTILE.BAS", "HOSTNEW.BAS", "hostile file, 50 long lines")]
TARGET_INSTRUCTIONS_PER_BYTE = 120
TARGET_PEAK_MIB = 8
TARGET_HOSTILE_SECONDS = 1.0
TARGET_TERMINAL_RATIO = 1.25
RUN_CHILD = None  # the path of the run_child launcher, from --run-child


def run_once(command, cwd, quiet=True):
    """Wall seconds, exit status and peak resident KiB of one run of command, as run_child
    measures them (standard output to /dev/null when quiet, else inherited)."""
    launcher = [RUN_CHILD] + (["--quiet"] if quiet else [])
    done = subprocess.run(launcher + command, cwd=cwd, stderr=subprocess.PIPE, text=True,
                          check=True)
    seconds, status, kib = done.stderr.split()
    return float(seconds), int(status), int(kib)


def converter_and_copy(binary, directory, source, target, runs):
    """Medians of tolvane and of cp, taken in turns so that both see the same machine."""
    ours, copies, peak = [], [], 0
    for _ in range(runs):
        seconds, status, kib = run_once([binary, source, target], directory)
        if status != 0:
            sys.exit(f"tolvane {source} {target} ended with status {status}")
        ours.append(seconds)
        peak = max(peak, kib)
        copies.append(run_once(["cp", source, "COPY.BAS"], directory)[0])
    return statistics.median(ours), statistics.median(copies), peak / 1024


def instructions(binary, directory, source, target):
    """Instructions of one whole run counted by callgrind, or None without valgrind."""
    if not shutil.which("valgrind"):
        return None
    with tempfile.TemporaryDirectory() as scratch:
        out = Path(scratch) / "callgrind.out"
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                        binary, source, target], cwd=directory, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for line in out.read_text().splitlines():
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    return None


def on_terminal(binary, directory, source, target, runs):
    """Median seconds of the conversion with a tmux pane of 80 x 25 as standard output."""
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
    return float(words[1])


def time_on_tty(result, runs, command):
    """Inside tmux: the median with the terminal as standard output, written to result."""
    times = []
    for _ in range(runs):
        seconds, status, _ = run_once(command, os.getcwd(), quiet=False)
        if status != 0:
            Path(result).write_text(f"failed {status}\n")
            return
        times.append(seconds)
    Path(result).write_text(f"ok {statistics.median(times)}\n")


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
    parser.add_argument("--dir")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--time-on-tty")
    parser.add_argument("command", nargs="*")
    args = parser.parse_args()
    global RUN_CHILD
    RUN_CHILD = os.path.abspath(args.run_child)
    if args.time_on_tty:
        time_on_tty(args.time_on_tty, args.runs, args.command)
        return
    binary = os.path.abspath(args.binary)
    directory = os.path.abspath(args.dir)

    print(f"machine: {machine()}; medians of {args.runs} runs")
    print(f"{'input':30} {'bytes':>9} {'tolvane':>10} {'cp':>9} {'ratio':>6} "
          f"{'peak RSS':>9} {'instr/byte':>10}")
    figures = {}
    for source, target, what in INPUTS:
        size = (Path(directory) / source).stat().st_size
        ours, copy, peak = converter_and_copy(binary, directory, source, target, args.runs)
        count = instructions(binary, directory, source, target)
        per_byte = f"{count / size:10.1f}" if count else f"{'-':>10}"
        print(f"{what:30} {size:9d} {ours * 1e3:8.1f}ms {copy * 1e3:7.2f}ms {ours / copy:6.1f} "
              f"{peak:6.1f}MiB {per_byte}")
        figures[source] = (ours, peak, count / size if count else None)

    program_time, program_peak, program_per_byte = figures["PROGRAM.BAS"]
    terminal = on_terminal(binary, directory, "PROGRAM.BAS", "PROGNEW.BAS", args.runs)
    if terminal is None:
        print("terminal: tmux is not installed, not measured")
    else:
        print(f"terminal (tmux, 80 x 25), 8000-line program: {terminal * 1e3:.1f}ms against "
              f"{program_time * 1e3:.1f}ms without a terminal, ratio {terminal / program_time:.2f}")
    if not shutil.which("valgrind"):
        print("instructions: valgrind is not installed, not counted")

    print("targets:")
    if program_per_byte is not None:
        print(f"  8000-line program, at most {TARGET_INSTRUCTIONS_PER_BYTE} instructions per byte: "
              f"{program_per_byte:.1f}, {verdict(program_per_byte <= TARGET_INSTRUCTIONS_PER_BYTE)}")
    print(f"  8000-line program, peak memory at most {TARGET_PEAK_MIB} MiB: {program_peak:.1f} MiB, "
          f"{verdict(program_peak <= TARGET_PEAK_MIB)}")
    hostile_time = figures["HOSTILE.BAS"][0]
    print(f"  hostile file, at most {TARGET_HOSTILE_SECONDS:.0f} s: {hostile_time:.3f} s, "
          f"{verdict(hostile_time <= TARGET_HOSTILE_SECONDS)}")
    if terminal is not None:
        ratio = terminal / program_time
        print(f"  terminal, at most {TARGET_TERMINAL_RATIO} times the non-terminal time: "
              f"{ratio:.2f}, {verdict(ratio <= TARGET_TERMINAL_RATIO)}")


if __name__ == "__main__":
    main()
