#!/usr/bin/env python3
"""Times the look-up popup from outside, as a user's key press would start it.

With a program running: from the launch of `lexivane --popup Velmorath` to the
popup painted with the term, to the entry's saved copy in its pane, and to the
lead of its article read from that copy and shown. With none
running: from the launch to the popup painted. Also the memory of the running
program (its process and the engine's helpers, PSS) before and after the popup.

The program runs offscreen from a copy of the build in a folder of its own, over
a dictionary of loopback entries served here, and tells the moments through its
log (lexivane.popup). Medians of one run each.
    bench/popup_timing.py [BUILD_DIR] [RUNS] [COLD_RUNS]
"""
import http.server
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from datetime import datetime
from pathlib import Path

here = Path(__file__).resolve().parent
build = Path(sys.argv[1]) if len(sys.argv) > 1 else here.parent / "build" / "ci"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
cold_runs = int(sys.argv[3]) if len(sys.argv) > 3 else 10


# Once the entry is saved, its live page answers late, as a slow network does, so
# that the saved copy is what the popup shows first.
slow = threading.Event()


class Entries(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if slow.is_set() and self.path == "/velmorath":
            time.sleep(3)
        # An article: a lead of two paragraphs, then a section.
        sentence = ("The entry at " + self.path + " tells of a rite, its makers, the "
                    "places where it was held, and what its followers wrote of it. ")
        body = (f"<html><head><title>{self.path}</title></head><body><main>"
                f"<p>{sentence * 3}</p><p>{sentence * 2}</p><h2>History</h2>"
                f"<p>{sentence * 4}</p></main></body></html>").encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except BrokenPipeError:
            pass  # the popup moved on to another page

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Entries)
threading.Thread(target=server.serve_forever, daemon=True).start()
base = f"http://127.0.0.1:{server.server_address[1]}"

work = Path(tempfile.mkdtemp())
# The dictionary beside the program is the one it reads first.
bin_dir = work / "bin"
bin_dir.mkdir()
program = bin_dir / "lexivane"
shutil.copy2(build / "bin" / "lexivane", program)
source = work / "entries.tsv"
source.write_text("".join(f"{k}\t{base}/{k.lower()}\tx\n"
                          for k in ["Velmorath", "Orvane", "Tarot", "Aura"]))
subprocess.run([str(build / "bin" / "lexivane-dict"), "build", str(source),
                str(bin_dir / "occult.dll")], check=True)
for d in ["runtime", "home", "config", "data"]:
    (work / d).mkdir(mode=0o700)
# The main window's Enter then shows the entry, which saves it for the popup.
(work / "config" / "lexivane.ini").write_text("[View]\nEnterShowsEntry=true\n")

env = dict(os.environ,
           QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=str(work / "runtime"),
           HOME=str(work / "home"), XDG_CONFIG_HOME=str(work / "config"),
           XDG_DATA_HOME=str(work / "data"), QTWEBENGINE_DISABLE_SANDBOX="1",
           QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu",
           QT_LOGGING_RULES="lexivane.popup.info=true",
           QT_MESSAGE_PATTERN="%{time yyyy-MM-ddTHH:mm:ss.zzz} %{message}")
line = re.compile(r"^(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}) (.*)$")


def moments(log_path, after):
    """(time, message) of each popup line written at or after `after`."""
    found = []
    for text in Path(log_path).read_text(errors="replace").splitlines():
        m = line.match(text)
        if m:
            t = datetime.strptime(m.group(1), "%Y-%m-%dT%H:%M:%S.%f").timestamp()
            if t >= after - 0.001:
                found.append((t, m.group(2)))
    return found


def wait_for(log_path, message, after, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        for t, said in moments(log_path, after):
            if said == message:
                return t
        time.sleep(0.005)
    raise SystemExit(f"no '{message}' within {timeout} s; see {log_path}")


def memory_kib(pid):
    """Proportional memory (PSS: pages shared between processes counted once, in
    shares) of the process and every process under it."""
    total, todo = 0, [pid]
    while todo:
        p = todo.pop()
        try:
            rollup = Path(f"/proc/{p}/smaps_rollup").read_text()
            total += int(re.search(r"^Pss:\s+(\d+)", rollup, re.M).group(1))
            for task in Path(f"/proc/{p}/task").iterdir():
                children = (task / "children").read_text().split()
                todo.extend(int(c) for c in children)
        except (FileNotFoundError, ProcessLookupError, AttributeError):
            pass
    return total


def launch(args):
    t0 = time.time()
    return t0, subprocess.Popen([str(program)] + args, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# With a program running: its main window reads the entry once, which saves it.
first_log = work / "first.log"
first = subprocess.Popen([str(program)], env=env, stdout=subprocess.DEVNULL,
                         stderr=open(first_log, "w"))
try:
    socket = work / "runtime" / "lexivane.socket"
    for _ in range(200):
        if socket.exists():
            break
        time.sleep(0.05)
    _, p = launch(["Velmorath"])
    p.wait(20)
    saved = work / "data" / "lexivane" / "saved"
    for _ in range(400):
        if saved.is_dir() and any(f.suffix == ".mhtml" for f in saved.iterdir()):
            break
        time.sleep(0.05)
    else:
        raise SystemExit("the entry was not saved")
    time.sleep(2)
    slow.set()
    before = memory_kib(first.pid)

    mapped, copy_text, lead = [], [], []
    for i in range(runs):
        # Two terms in turn, so each run shows something new in the popup.
        t0, p = launch(["--popup", "--", "Velmorath" if i % 2 == 0 else "Orvane"])
        p.wait(20)
        painted = wait_for(first_log, "popup painted", t0)
        mapped.append((painted - t0) * 1000)
        if i % 2 == 0:
            copy_text.append((wait_for(first_log, "saved copy shown", t0) - t0) * 1000)
            lead.append((wait_for(first_log, "lead shown", t0) - t0) * 1000)
        else:
            time.sleep(0.3)
    time.sleep(2)
    after = memory_kib(first.pid)
finally:
    first.send_signal(signal.SIGTERM)
    try:
        first.wait(10)
    except subprocess.TimeoutExpired:
        first.kill()

# With none running: a start for the popup alone, ended after it showed.
cold = []
for i in range(cold_runs):
    log = work / f"cold{i}.log"
    t0 = time.time()
    p = subprocess.Popen([str(program), "--popup", "--", "Velmorath"], env=env,
                         stdout=subprocess.DEVNULL, stderr=open(log, "w"))
    try:
        cold.append((wait_for(log, "popup painted", t0) - t0) * 1000)
    finally:
        p.send_signal(signal.SIGTERM)
        try:
            p.wait(10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()

print(f"running program, launch to popup painted: median {statistics.median(mapped):.0f} ms "
      f"(max {max(mapped):.0f}, {len(mapped)} runs)")
print(f"running program, launch to saved copy shown: median {statistics.median(copy_text):.0f} ms "
      f"(max {max(copy_text):.0f}, {len(copy_text)} runs)")
print(f"running program, launch to the lead from the saved copy: median "
      f"{statistics.median(lead):.0f} ms (max {max(lead):.0f}, {len(lead)} runs)")
print(f"no program running, launch to popup painted: median {statistics.median(cold):.0f} ms "
      f"(max {max(cold):.0f}, {len(cold)} runs)")
print(f"memory (PSS) of the running program: {before / 1024:.1f} MiB before the popup, "
      f"{after / 1024:.1f} MiB with it open (+{(after - before) / 1024:.1f} MiB)")
server.shutdown()
shutil.rmtree(work, ignore_errors=True)
