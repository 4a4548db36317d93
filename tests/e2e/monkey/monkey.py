#!/usr/bin/env python3
"""Plays a careless user and a stream of browsers against the real program, at once.

usage: monkey.py BIN_FOLDER OUTPUT_FOLDER [--seconds N] [--seed N] [--app FOLDER]

The program of BIN_FOLDER (built with the sanitizers, as the tests build it) opens an application
with forms, lists, menus and a web server, on an X server of the run's own. One driver posts
random keys, clicks, drags and menu choices through the X server with xdotool; a second sends the
web server pages, methods, posts and garbage. The run fails when the program

  - crashes, or a sanitizer reports anything (stderr is kept in OUTPUT_FOLDER/program.stderr);
  - hangs: it stops answering the display's pings (it handles no host event) or a web request;
  - grows: its resident memory or its open files keep rising after it has warmed up;
  - does not end with status 0 on SIGTERM at the end, leak check included.

The actions are drawn from the seed, so a run can be repeated; what was done is written to
OUTPUT_FOLDER/actions.log with the time of each action, and the figures to OUTPUT_FOLDER/report.txt.
A quit that the monkey chose is no fault: the program is started again on the same data file.
"""

import argparse
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.realpath(__file__))
sys.path.insert(0, HERE)
import display_ping  # noqa: E402

# How long the program may go without answering, under the sanitizers on a loaded machine.
HANG_SECONDS = 30
# Memory is measured from this share of the run on, when the caches and pools are full.
WARM_UP_SHARE = 0.3
# After warming up, the peak of the last half of the run may exceed that of the first half by at
# most this much, in kilobytes, and open files by this many.
GROWTH_ALLOWANCE_KB = 12 * 1024
FILE_GROWTH_ALLOWANCE = 8
# What the screen showed is kept this often, to see where the monkey went.
SCREENSHOT_SECONDS = 10
SANITIZER_MARKS = re.compile(
    r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|SUMMARY: UndefinedBehavior|"
    r"AddressSanitizer:DEADLYSIGNAL|Assertion .* failed")


class Failure(Exception):
    pass


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def compile_application(bin_folder, app, work, port, output):
    """Copies the application with the port filled in and compiles it beside its web pages. The
    structure, and the letters of its menus' shortcuts."""
    source = os.path.join(work, "app")
    shutil.copytree(app, source)
    settings = os.path.join(source, "application.yaml")
    with open(settings, encoding="utf-8") as file:
        text = file.read()
    text = text.replace("@PORT@", str(port))
    text = re.sub(r"(?m)^(\s*web server port:\s*)\d+", rf"\g<1>{port}", text)
    if "start web server: true" not in text:
        raise Failure(f"{app} does not start a web server")
    shortcuts = "".join(sorted(set(re.findall(r"\bkey:\s*\"?([A-Za-z0-9])\b", text)))).lower()
    with open(settings, "w", encoding="utf-8") as file:
        file.write(text)
    site = os.path.join(work, "site")
    shutil.copytree(os.path.join(HERE, "site"), site)
    structure = os.path.join(site, "Monkey.KZB")
    log = os.path.join(output, "kzbuild.log")
    with open(log, "w") as out:
        status = subprocess.call([os.path.join(bin_folder, "kzbuild"), "application", source,
                                  structure], stdout=out, stderr=subprocess.STDOUT)
    if status != 0:
        raise Failure(f"kzbuild failed: {open(log).read()}")
    return structure, shortcuts


class XServer:
    """An X server of our own: it picks a free display and says which once it is ready."""

    def __init__(self, output):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten",
             "tcp", "-noreset"], pass_fds=[write_end],
            stderr=open(os.path.join(output, "xvfb.stderr"), "w"))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 60
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            self.stop()
            raise Failure("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait()


class Program:
    """The program on the display, with a fresh settings folder and its standard error kept."""

    def __init__(self, bin_folder, structure, display, output, home):
        self.bin_folder = bin_folder
        self.structure = structure
        self.display = display
        self.output = output
        self.home = home
        self.process = None
        self.stderr_path = os.path.join(output, "program.stderr")
        self.starts = 0

    def start(self):
        self.starts += 1
        environment = dict(os.environ)
        environment.update({
            "DISPLAY": self.display,
            "KZ_HOME": self.home,
            # The host's libraries leave a buffer or two to the end.
            "LSAN_OPTIONS": "print_suppressions=0:suppressions="
                            + os.path.join(HERE, "..", "host_leaks.supp"),
            # A small quarantine, so that freed memory comes back and growth means a leak.
            "ASAN_OPTIONS": "quarantine_size_mb=16:detect_leaks=1",
            "UBSAN_OPTIONS": "print_stacktrace=1",
        })
        stderr = open(self.stderr_path, "a")
        stderr.write(f"--- start {self.starts}\n")
        stderr.flush()
        self.process = subprocess.Popen(
            [os.path.join(self.bin_folder, "KZ"), self.structure], env=environment,
            stdout=subprocess.DEVNULL, stderr=stderr)

    def alive(self):
        return self.process is not None and self.process.poll() is None

    def stderr_text(self):
        with open(self.stderr_path, errors="replace") as file:
            return file.read()

    def resident_kb(self):
        try:
            with open(f"/proc/{self.process.pid}/status") as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return None

    def open_files(self):
        try:
            return len(os.listdir(f"/proc/{self.process.pid}/fd"))
        except OSError:
            return None

    def stop(self):
        """SIGTERM, as a user's session ends; the exit status, or None when it would not end."""
        if not self.alive():
            return self.process.returncode
        self.process.send_signal(signal.SIGTERM)
        try:
            return self.process.wait(timeout=120)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return None


def http_exchange(port, request, timeout):
    """Sends the bytes, ends our side and reads until the server closes. The reply, or None."""
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=timeout) as connection:
            connection.settimeout(timeout)
            connection.sendall(request)
            connection.shutdown(socket.SHUT_WR)
            reply = b""
            deadline = time.monotonic() + timeout
            while time.monotonic() < deadline:
                chunk = connection.recv(65536)
                if not chunk:
                    return reply
                reply += chunk
            return None
    except socket.timeout:
        return None
    except ConnectionResetError:
        return b""
    except OSError:
        return b""


class Browser:
    """One browser in a web context of its own: it follows the links and posts the forms of the
    page that it was sent last, as a person clicking about would."""

    LINK = re.compile(rb'(?i)(?:href|src|action)\s*=\s*"(/[^"]*)"')
    FORM = re.compile(rb'(?is)<form[^>]*action\s*=\s*"(/[^"]*)"[^>]*>(.*?)</form>')
    FIELD = re.compile(rb'(?i)<(?:input|select|textarea)[^>]*name\s*=\s*"([^"]*)"')

    def __init__(self, driver):
        self.driver = driver
        self.page = b""

    def step(self):
        r = self.driver.random
        links = self.LINK.findall(self.page)
        if not links and self.driver.may_start_context():
            return self.fetch(b"GET / HTTP/1.0\r\n\r\n")
        forms = self.FORM.findall(self.page)
        if forms and r.random() < 0.3:
            action, inside = r.choice(forms)
            values = [(name, r.choice(TEXTS + ["", "1", "0", "on"]).encode())
                      for name in self.FIELD.findall(inside)]
            if r.random() < 0.5:
                values.append((b"zzzdone", b"1"))
            body = b"&".join(quote(name) + b"=" + quote(value) for name, value in values)
            return self.fetch(self.driver.post(action, body))
        if not links:
            return
        # A link without the context's marker, such as a menu item that runs in a process of its
        # own, starts a new context.
        link = r.choice(links)
        if b"%23%23" in link or self.driver.may_start_context():
            self.fetch(b"GET " + link + b" HTTP/1.0\r\n\r\n")

    def fetch(self, request):
        reply = self.driver.exchange(request)
        moved = re.search(rb"(?im)^Location:\s*(\S+)", (reply or b"").partition(b"\r\n\r\n")[0])
        if moved:
            reply = self.driver.exchange(b"GET " + moved.group(1) + b" HTTP/1.0\r\n\r\n")
        header, _, body = (reply or b"").partition(b"\r\n\r\n")
        # Pictures and the like are taken in, and the page stays; so does a refusal to show an old
        # page, as the browser's back button would keep it. A page without links ends the visit.
        if re.search(rb"(?im)^Content-type:\s*text/html", header) and b"out of date" not in body:
            self.page = body


def random_bytes(r, most):
    return bytes(r.getrandbits(8) for _ in range(r.randint(1, most)))


def quote(value):
    return b"".join(bytes([c]) if chr(c).isalnum() else b"%%%02X" % c for c in value)


class WebDriver:
    """Browsers and worse: a few browsers in their contexts, requests from no context, methods by
    URL, posts, and bytes that are no request at all."""

    def __init__(self, port, seed):
        self.port = port
        self.random = random.Random(seed)
        self.browsers = [Browser(self) for _ in range(4)]
        self.requests = 0
        self.unanswered = []
        self.latencies = []
        self.statuses = {}
        self.contexts = 0
        self.last_context = -1e9

    def may_start_context(self):
        """One for each browser, then at most one new context in 15 s, so that the abandoned ones
        stay well below the server's limit until they time out."""
        if self.contexts >= len(self.browsers) and time.monotonic() - self.last_context < 15:
            return False
        self.last_context = time.monotonic()
        self.contexts += 1
        return True

    def exchange(self, request):
        started = time.monotonic()
        reply = http_exchange(self.port, request, HANG_SECONDS)
        self.requests += 1
        if reply is None:
            self.unanswered.append(request[:80])
            return None
        self.latencies.append(time.monotonic() - started)
        status = reply[9:12].decode(errors="replace") if reply.startswith(b"HTTP/") else "none"
        self.statuses[status] = self.statuses.get(status, 0) + 1
        return reply

    def step(self):
        r = self.random
        kind = r.choices(["browser", "stray", "garbage"], weights=[70, 20, 10])[0]
        if kind == "browser":
            r.choice(self.browsers).step()
        elif kind == "stray":
            self.exchange(self.stray())
        else:
            self.exchange(self.garbage())
        time.sleep(r.uniform(0.002, 0.03))

    def stray(self):
        """A request that starts no context: methods and files by URL, the server's own pages."""
        r = self.random
        code = r.randint(-5, 60)
        return r.choice([
            lambda: b"GET /KZBlank HTTP/1.0\r\n\r\n",
            lambda: b"GET /KZStats HTTP/1.0\r\n\r\n",
            lambda: b"GET /KZHtmlstats HTTP/1.0\r\n\r\n",
            lambda: b"GET /KZBin/answer.shtml HTTP/1.0\r\n\r\n",
            lambda: b"HEAD /answer.shtml HTTP/1.0\r\n\r\n",
            lambda: f"GET /KZAction/Price/{code} HTTP/1.0\r\n\r\n".encode(),
            lambda: f"GET /KZCgi/{r.choice(['a', 'parts', '%00', '..'])}?n={code} HTTP/1.0\r\n\r\n"
            .encode(),
            lambda: self.post(b"/KZCgi/form", f"vAsked={code}&vCount=%01%3CB%3E".encode()),
            lambda: self.post(b"/KZCgi/form", random_bytes(r, 300)),
            lambda: b"GET /KZHome/%23%23" + str(r.randint(1, 99999)).encode()
            + b".3 HTTP/1.0\r\n\r\n",
        ])()

    def post(self, path, body):
        length = str(len(body)).encode()
        if self.random.random() < 0.1:
            length = self.random.choice([b"-1", b"99999999999", b"abc", b"0", length + b"0"])
        return (b"POST " + path + b" HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded"
                b"\r\nContent-Length: " + length + b"\r\n\r\n" + body)

    def garbage(self):
        r = self.random
        kind = r.randrange(5)
        if kind == 0:
            return random_bytes(r, 2000)
        if kind == 1:
            return b"GET /" + b"a" * r.randint(1, 20000) + b" HTTP/1.0\r\n\r\n"
        if kind == 2:
            return b"GET /KZBlank HTTP/1.0\r\n" + b"X: y\r\n" * r.randint(1, 3000) + b"\r\n"
        if kind == 3:
            return b"GET /KZBlank HTT"  # cut short
        return r.choice([b"\r\n\r\n", b"", b"PUT / HTTP/1.0\r\n\r\n", b"GET\r\n\r\n",
                         b"GET / HTTP/9.9\r\nContent-Length: 5\r\n\r\n"])


# Keys by their X names. Quitting is left to the menus, so that a run is not mostly restarts.
PLAIN_KEYS = ["Tab", "shift+Tab", "Return", "Escape", "BackSpace", "Delete", "Left", "Right", "Up",
              "Down", "Home", "End", "Page_Up", "Page_Down", "KP_Enter", "space", "shift+Down",
              "shift+Right", "F1"]
COMMAND_LETTERS = "abcdefghijklmnoprstuvwxyz0123456789."
TEXTS = ["Part 1", "12", "-3", "0", "1.5", "2024-02-30", "é ü ß", "x" * 90, "@", "'", "\"",
         "Bolt", "Nut", "99999999999", "a b", "%", "<B>", "[vCount]"]


class UserDriver:
    """A user who does not look: keys, text, clicks, drags, the wheel and the menu bar."""

    def __init__(self, display, seed, log, shortcuts):
        self.display = display
        self.shortcuts = shortcuts.replace("q", "") or COMMAND_LETTERS
        self.random = random.Random(seed)
        self.log = log
        self.counts = {}
        self.started = time.monotonic()
        self.origin, self.size = self.find_host_window()

    def xdotool(self, *arguments):
        environment = dict(os.environ, DISPLAY=self.display, LC_ALL="C.UTF-8")
        try:
            return subprocess.run(["xdotool", *arguments], env=environment, capture_output=True,
                                  text=True, timeout=20).stdout
        except subprocess.TimeoutExpired:
            return ""

    def find_host_window(self):
        for _ in range(600):
            found = self.xdotool("search", "--name", "^KZ", "getwindowgeometry", "--shell")
            values = dict(line.split("=", 1) for line in found.split() if "=" in line)
            if "WIDTH" in values:
                return ((int(values["X"]), int(values["Y"])),
                        (int(values["WIDTH"]), int(values["HEIGHT"])))
            time.sleep(0.1)
        raise Failure("the program's window did not appear")

    def point(self, region="any"):
        r = self.random
        width, height = self.size
        if region == "menu bar":
            h, v = r.randint(0, min(width - 1, 320)), r.randint(2, 17)
        elif region == "near" or r.random() < 0.5:
            # Windows open near the top left, and dialogs in the middle.
            centre = r.choice([(200, 130), (width // 2, height // 3)])
            h = min(max(0, int(r.gauss(centre[0], 150))), width - 1)
            v = min(max(0, int(r.gauss(centre[1], 110))), height - 1)
        else:
            h, v = r.randrange(width), r.randrange(height)
        return str(self.origin[0] + h), str(self.origin[1] + v)

    def record(self, kind, detail):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        self.log.write(f"{time.monotonic() - self.started:8.2f} {kind} {detail}\n")

    def step(self):
        r = self.random
        action = r.choices(
            ["key", "command", "text", "click", "double click", "drag", "wheel", "menu",
             "menu shortcut"],
            weights=[20, 8, 12, 20, 5, 6, 3, 12, 4])[0]
        if action == "key":
            keys = [r.choice(PLAIN_KEYS) for _ in range(r.randint(1, 3))]
            self.record(action, " ".join(keys))
            self.xdotool("key", "--delay", "30", *keys)
        elif action == "command":
            key = "ctrl+" + r.choice(COMMAND_LETTERS)
            self.record(action, key)
            self.xdotool("key", key)
        elif action == "menu shortcut":
            key = "ctrl+" + r.choice(self.shortcuts)
            self.record(action, key)
            self.xdotool("key", key)
        elif action == "text":
            text = r.choice(TEXTS) if r.random() < 0.5 else "".join(
                r.choice("abcxyzABC0123456789 -.,/") for _ in range(r.randint(1, 8)))
            self.record(action, repr(text))
            self.xdotool("type", "--delay", "20", text)
        elif action in ("click", "double click"):
            where = self.point()
            self.record(action, " ".join(where))
            self.xdotool("mousemove", *where, "click", "--repeat",
                         "2" if action == "double click" else "1", "--delay", "80", "1")
        elif action == "drag":
            start = self.point()
            end = (str(int(start[0]) + r.randint(-200, 200)),
                   str(int(start[1]) + r.randint(-150, 150)))
            self.record(action, " ".join(start + end))
            self.xdotool("mousemove", *start, "mousedown", "1", "sleep", "0.1", "mousemove", *end,
                         "sleep", "0.1", "mouseup", "1")
        elif action == "wheel":
            where = self.point()
            button = r.choice(["4", "5"])
            self.record(action, " ".join(where) + " " + button)
            self.xdotool("mousemove", *where, "click", "--repeat", str(r.randint(1, 5)), button)
        elif action == "menu":
            title = self.point("menu bar")
            item = (str(int(title[0]) + r.randint(-10, 60)),
                    str(int(title[1]) + r.randint(10, 260)))
            self.record(action, " ".join(title + item))
            self.xdotool("mousemove", *title, "mousedown", "1", "sleep", "0.2", "mousemove", *item,
                         "sleep", "0.2", "mouseup", "1")
        time.sleep(r.uniform(0.02, 0.25))

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], timeout=60,
                       env=dict(os.environ, DISPLAY=self.display), capture_output=True)

    def let_go(self):
        """Nothing stays pressed, and no menu stays open, once the monkey stops."""
        self.xdotool("mouseup", "1")
        self.xdotool("keyup", "ctrl", "shift")
        self.xdotool("key", "Escape")


def measure_growth(samples, started, ended):
    """The growth of the peak from the first to the second half after warming up, or None. The
    times are seconds since the run began; `started` is when the program last started."""
    warm_from = started + (ended - started) * WARM_UP_SHARE
    warm = [s for s in samples if s[0] >= warm_from]
    if len(warm) < 4:
        return None
    middle = (warm[0][0] + warm[-1][0]) / 2
    first = [s for s in warm if s[0] < middle]
    second = [s for s in warm if s[0] >= middle]
    if not first or not second:
        return None
    return (max(s[1] for s in second) - max(s[1] for s in first),
            max(s[2] for s in second) - max(s[2] for s in first))


class Run:
    """One run: the program, both drivers and what is watched, from start to SIGTERM."""

    def __init__(self, arguments, work, output):
        self.seconds = arguments.seconds
        self.seed = arguments.seed
        if self.seed is None:
            self.seed = random.SystemRandom().randrange(1 << 31)
        self.output = output
        self.port = free_port()
        structure, self.shortcuts = compile_application(arguments.bin, arguments.app, work,
                                                        self.port, output)
        self.server = XServer(output)
        self.program = Program(arguments.bin, structure, self.server.display, output,
                               os.path.join(work, "home"))
        os.makedirs(self.program.home)
        self.log = open(os.path.join(output, "actions.log"), "w", buffering=1)
        self.problems = []
        self.samples = []
        self.segment_start = 0
        self.quits = 0

    def close(self):
        self.log.close()
        if self.program.alive():
            self.program.process.kill()
            self.program.process.wait()
        self.server.stop()

    def start_program(self):
        self.program.start()
        deadline = time.monotonic() + 600
        while http_exchange(self.port, b"GET /KZBlank HTTP/1.0\r\n\r\n", 5) in (None, b""):
            if not self.program.alive() or time.monotonic() > deadline:
                said = self.program.stderr_text()[-3000:]
                raise Failure(f"the web server did not start:\n{said}")
            time.sleep(0.2)

    def play(self):
        self.start_program()
        self.user = UserDriver(self.server.display, self.seed, self.log, self.shortcuts)
        self.web = WebDriver(self.port, self.seed + 1)
        self.pinger = display_ping.Pinger(self.server.display)
        self.window = self.pinger.find_window("^KZ")
        self.started = time.monotonic()
        stopping = threading.Event()

        def browse():
            while not stopping.is_set():
                self.web.step()

        browser = threading.Thread(target=browse, daemon=True)
        browser.start()
        try:
            self.watch()
        finally:
            self.user.let_go()
            self.pinger.stop()
            stopping.set()
            browser.join(timeout=HANG_SECONDS + 5)

    def watch(self):
        last_sample = last_screenshot = 0
        end = self.started + self.seconds
        while time.monotonic() < end and not self.problems:
            if not self.program.alive():
                if not self.restart_after_quit():
                    return
                continue
            self.user.step()
            now = time.monotonic()
            if now - last_screenshot >= SCREENSHOT_SECONDS:
                last_screenshot = now
                self.user.screenshot(
                    os.path.join(self.output, f"screen-{int(now - self.started):04d}.png"))
            if now - last_sample >= 1:
                last_sample = now
                self.sample(now)
            if self.web.unanswered:
                self.problems.append(f"a web request was unanswered for {HANG_SECONDS} s: "
                                     f"{self.web.unanswered[0]!r}")

    def restart_after_quit(self):
        """A quit that the monkey chose: the program starts again on the same data file."""
        status = self.program.process.returncode
        if status != 0 or SANITIZER_MARKS.search(self.program.stderr_text()):
            self.problems.append(f"the program ended with status {status}")
            return False
        self.quits += 1
        self.log.write(f"{time.monotonic() - self.started:8.2f} restart after a quit\n")
        self.start_program()
        self.user.origin, self.user.size = self.user.find_host_window()
        self.window = self.pinger.find_window("^KZ")
        # Memory is measured in the program's last run alone, which warms up again.
        self.samples.clear()
        self.segment_start = time.monotonic() - self.started
        return True

    def sample(self, now):
        resident, files = self.program.resident_kb(), self.program.open_files()
        if resident is not None and files is not None:
            self.samples.append((now - self.started, resident, files))
        if self.window and self.pinger.silent_for(self.window) > HANG_SECONDS:
            self.problems.append(f"the program handled no host event for {HANG_SECONDS} s")

    def finish(self):
        """The server still answers, SIGTERM ends the program cleanly, and nothing grew."""
        if not self.problems and http_exchange(self.port, b"GET /KZBlank HTTP/1.0\r\n\r\n",
                                               HANG_SECONDS) in (None, b""):
            self.problems.append("the web server did not answer at the end")
        crashed = self.program.process.poll() is not None
        status = self.program.stop()
        if status != 0 and not crashed:
            self.problems.append(f"SIGTERM ended the program with status {status}")
        if SANITIZER_MARKS.search(self.program.stderr_text()):
            self.problems.append("a sanitizer or an assertion reported (see program.stderr)")
        self.growth = measure_growth(self.samples, self.segment_start, self.seconds)
        if self.growth and self.growth[0] > GROWTH_ALLOWANCE_KB:
            self.problems.append(f"resident memory grew by {self.growth[0]} KB after warming up")
        if self.growth and self.growth[1] > FILE_GROWTH_ALLOWANCE:
            self.problems.append(f"open files grew by {self.growth[1]} after warming up")

    def report(self):
        latencies = sorted(self.web.latencies) or [0]
        counts = sorted(self.user.counts.items())
        lines = [
            f"seed {self.seed}, {self.seconds} s",
            "user actions: " + ", ".join(f"{kind} {count}" for kind, count in counts),
            f"quits chosen: {self.quits}",
            f"web requests: {self.web.requests}, contexts started: {self.web.contexts}; statuses: "
            + ", ".join(f"{kind} {count}" for kind, count in sorted(self.web.statuses.items())),
            f"web latency: median {latencies[len(latencies) // 2]:.3f} s, "
            f"worst {latencies[-1]:.3f} s",
            f"display pings: {self.pinger.answered} answered, longest silence "
            f"{self.pinger.longest_silence():.1f} s",
        ]
        if self.samples:
            first, last = self.samples[0], self.samples[-1]
            lines.append(f"resident memory: first {first[1]} KB, peak "
                         f"{max(s[1] for s in self.samples)} KB, last {last[1]} KB; open files: "
                         f"first {first[2]}, last {last[2]}")
        if self.growth:
            lines.append(f"growth after warming up: {self.growth[0]} KB, {self.growth[1]} files")
        lines += [f"fault: {problem}" for problem in self.problems] or ["no fault"]
        lines.append("samples (seconds, resident KB, open files):")
        lines += [f"  {t:.0f} {kb} {files}" for t, kb, files in self.samples]
        with open(os.path.join(self.output, "report.txt"), "w") as report:
            report.write("\n".join(lines) + "\n")
        print("\n".join(lines[:8]), flush=True)


def run(arguments):
    output = os.path.realpath(arguments.output)
    os.makedirs(output, exist_ok=True)
    for name in os.listdir(output):
        if name in ("program.stderr", "actions.log", "report.txt") or name.startswith("screen-"):
            os.remove(os.path.join(output, name))
    arguments.bin = os.path.realpath(arguments.bin)
    work = tempfile.mkdtemp(prefix="monkey-")
    try:
        run = Run(arguments, work, output)
        print(f"monkey: seed {run.seed}, {run.seconds} s", flush=True)
        try:
            run.play()
            run.finish()
            run.report()
        finally:
            run.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for problem in run.problems:
        print(f"monkey: {problem}", file=sys.stderr)
    if run.problems:
        tail = "".join(run.program.stderr_text().splitlines(keepends=True)[-40:])
        print(f"monkey: seed {run.seed}; the program said:\n{tail}", file=sys.stderr)
        return 1
    print(f"monkey: no fault in {run.seconds} s (seed {run.seed})")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("bin")
    parser.add_argument("output")
    parser.add_argument("--seconds", type=int, default=45)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--app", default=os.path.join(HERE, "app"))
    try:
        return run(parser.parse_args())
    except Failure as failure:
        print(f"monkey: {failure}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
