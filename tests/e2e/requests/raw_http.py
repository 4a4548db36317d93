#!/usr/bin/env python3
"""usage: raw_http.py BIN_FOLDER OUTPUT_FOLDER ROWS_FILE...

Serves an application with the real program and sends it requests byte for byte over TCP, each
row of a table checked against the reply it expects. A rows file is a Python module beside this
one, in rows/, with a list ROWS of Row values; its rows run in order against a program of their
own, so one file's requests never see the state that another's left.

    Row("a missing file", "GET /KZBin/missing.html HTTP/1.0", status=404)

The request is text whose lines become CRLF lines; the empty line that ends the header is added
when the text has none, and what follows an empty line ("\\n\\n") is the body, sent as it stands.
Bytes are sent exactly as given. "{name}" in a request stands for what an earlier row captured,
and "{length}" in its header for the length of its body in bytes.

What a row may expect (every one optional):
    status=200 or (302, 303)         the status code of the reply
    headers={"Location": "/KZHome"}  the header is there and its value holds the text;
                                     None: there is no such header
    body="text" or ["a", "b"]        the body holds each text
    absent="text" or [...]           the body holds none of them
    closed=True                      the program closed the connection without a reply
    orderly=True                     the program read the whole request before it closed the
                                     connection, which a reset would show
Every reply must besides be well formed: one status line, one Content-Length at most, which is
the length of the body, and header lines of a name, a colon and a value, in printable ASCII.

And what a row may do besides:
    capture={"context": r"%23%23(\\d+)"}  keeps the first group of the pattern, searched in the
                                          whole reply, for later rows of the file
    times=n       sends the request n times, one after the other; each reply must match
    together=n    sends n copies at once, then reads the n replies; each must match
    silent=n      holds n connections that send nothing open while the row's requests are sent
    pause=s       waits s seconds first
    within=s      sends the request again, for up to s seconds, until the reply matches

A module may also set APPLICATION, the name of a folder beside this script that holds the
application (application.yaml, methods, forms and the like, and site/ with the files of the web
folder; default "app"), STRUCTURE, the name of its structure file without the extension (default
the application's), and ENVIRONMENT, variables for kzbuild and the program.
"""

import importlib.util
import os
import random
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.realpath(__file__))
REPLY_SECONDS = 60


class Row:
    def __init__(self, name, request, status=None, headers=None, body=None, absent=None,
                 closed=False, orderly=False, capture=None, times=1, together=1, silent=0,
                 pause=0, within=0):
        self.name = name
        self.request = request
        self.status = status
        self.headers = headers or {}
        self.body = [body] if isinstance(body, (str, bytes)) else list(body or [])
        self.absent = [absent] if isinstance(absent, (str, bytes)) else list(absent or [])
        self.closed = closed
        self.orderly = orderly
        self.capture = capture or {}
        self.times = times
        self.together = together
        self.silent = silent
        self.pause = pause
        self.within = within


class Reply:
    def __init__(self, raw):
        self.raw = raw
        head, separator, self.body = raw.partition(b"\r\n\r\n")
        self.well_formed = bool(separator)
        lines = head.split(b"\r\n")
        self.status_line = lines[0].decode("latin-1")
        match = re.match(r"HTTP/1\.[01] (\d{3})( |$)", self.status_line)
        self.status = int(match.group(1)) if match else None
        self.header_lines = lines[1:]
        self.headers = []
        for line in self.header_lines:
            name, _, value = line.decode("latin-1").partition(":")
            self.headers.append((name.strip().lower(), value.strip()))

    def values(self, name):
        return [value for key, value in self.headers if key == name.lower()]


def encode_request(request, captured):
    if isinstance(request, bytes):
        return request
    text = re.sub(r"\{(\w+)\}", lambda m: captured.get(m.group(1), m.group(0)), request)
    head, _, body = text.partition("\n\n")
    data = body.encode("utf-8")
    head = head.replace("{length}", str(len(data)))
    return ("\r\n".join(head.split("\n")) + "\r\n\r\n").encode("utf-8") + data


class Received(bytes):
    """A reply, and whether the program reset the connection rather than closing it."""
    reset = False


def exchange(port, data):
    with socket.create_connection(("127.0.0.1", port), timeout=REPLY_SECONDS) as connection:
        reset = False
        try:
            if data:
                connection.sendall(data)
            else:
                connection.shutdown(socket.SHUT_WR)
        except (ConnectionResetError, BrokenPipeError):
            reset = True
        except OSError:
            pass
        received = b""
        try:
            while True:
                chunk = connection.recv(65536)
                if not chunk:
                    break
                received += chunk
        except ConnectionResetError:
            reset = True
        reply = Received(received)
        reply.reset = reset
        return reply


def problems_of(row, raw):
    """What is wrong with the reply to the row, as a list of texts."""
    if row.closed:
        return [] if raw == b"" else [f"expected no reply, got {raw[:200]!r}"]
    if raw == b"":
        return ["the connection was closed without a reply"]
    reply = Reply(raw)
    found = []
    if row.orderly and getattr(raw, "reset", False):
        found.append("the connection was reset before the whole request was read")
    if not reply.well_formed:
        found.append("the header has no end")
    if reply.status is None:
        found.append(f"no status line: {reply.status_line!r}")
    for line in reply.header_lines:
        if any((byte < 0x20 and byte != 0x09) or byte > 0x7E for byte in line):
            found.append(f"a header line with bytes that are not printable ASCII: {line!r}")
        elif not re.match(rb"[A-Za-z0-9-]+:", line):
            found.append(f"a header line that is no name and value: {line!r}")
    lengths = reply.values("Content-Length")
    if len(set(lengths)) > 1 or len(lengths) > 1:
        found.append(f"more than one Content-Length: {lengths}")
    elif lengths and lengths[0] != str(len(reply.body)):
        found.append(f"Content-Length {lengths[0]} for a body of {len(reply.body)} bytes")
    if row.status is not None:
        wanted = row.status if isinstance(row.status, tuple) else (row.status,)
        if reply.status not in wanted:
            found.append(f"status {reply.status}, expected {row.status}")
    for name, wanted in row.headers.items():
        values = reply.values(name)
        if wanted is None:
            if values:
                found.append(f"a {name} header that should not be there: {values}")
        elif not values:
            found.append(f"no {name} header")
        elif not any(wanted in value for value in values):
            found.append(f"{name}: {values}, expected it to hold {wanted!r}")
    for fragment in row.body:
        wanted = fragment.encode("utf-8") if isinstance(fragment, str) else fragment
        if wanted not in reply.body:
            found.append(f"the body lacks {fragment!r}")
    for fragment in row.absent:
        unwanted = fragment.encode("utf-8") if isinstance(fragment, str) else fragment
        if unwanted in reply.body:
            found.append(f"the body holds {fragment!r}")
    return found


def run_row(row, port, captured):
    if row.pause:
        time.sleep(row.pause)
    deadline = time.monotonic() + row.within
    while True:
        found, last = run_row_once(row, port, captured)
        if not found or time.monotonic() >= deadline:
            return found, last
        time.sleep(0.2)


def run_row_once(row, port, captured):
    silent = [socket.create_connection(("127.0.0.1", port), timeout=REPLY_SECONDS)
              for _ in range(row.silent)]
    try:
        replies = []
        for _ in range(row.times):
            data = encode_request(row.request, captured)
            if row.together == 1:
                replies.append(exchange(port, data))
                continue
            results = [b""] * row.together
            def send(index):
                results[index] = exchange(port, data)
            threads = [threading.Thread(target=send, args=(i,)) for i in range(row.together)]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
            replies.extend(results)
    finally:
        for connection in silent:
            connection.close()
    found = []
    for index, raw in enumerate(replies):
        for problem in problems_of(row, raw):
            count = f"reply {index + 1} of {len(replies)}: " if len(replies) > 1 else ""
            found.append(count + problem)
    for name, pattern in row.capture.items():
        match = re.search(pattern.encode("latin-1"), replies[-1] if replies else b"")
        if match:
            captured[name] = match.group(1).decode("latin-1")
        else:
            found.append(f"nothing to capture as {name} with {pattern!r}")
    return found, replies[-1] if replies else b""


def free_ports():
    """The ports of the range in KZ_TEST_PORTS ("first-last") that nothing listens on, in an order
    of their own for each run, so that runs side by side seldom try the same; else one that the
    system chose."""
    ports = os.environ.get("KZ_TEST_PORTS", "")
    if not ports:
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
        probe.close()
        return [port]
    first, _, last = ports.partition("-")
    candidates = list(range(int(first), int(last or first) + 1))
    random.shuffle(candidates)
    free = []
    for port in candidates:
        probe = socket.socket()
        try:
            probe.bind(("127.0.0.1", port))
            free.append(port)
        except OSError:
            pass
        finally:
            probe.close()
    return free


class Program:
    """The program serving an application, in a folder of its own."""

    def __init__(self, bin_folder, output, application, structure, environment):
        self.work = tempfile.mkdtemp(prefix="raw_http.")
        self.output = output
        self.application = application
        self.bin_folder = bin_folder
        source = os.path.join(HERE, application)
        self.app = os.path.join(self.work, "app")
        shutil.copytree(source, self.app, ignore=shutil.ignore_patterns("site"))
        site = os.path.join(self.work, "site")
        if os.path.isdir(os.path.join(source, "site")):
            shutil.copytree(os.path.join(source, "site"), site)
        else:
            os.makedirs(site)
        # What only this run's program serves: another program on the port is not mistaken for it.
        self.token = "%032x" % random.getrandbits(128)
        with open(os.path.join(site, "raw_http_token.txt"), "w") as file:
            file.write(self.token)
        self.environment = dict(os.environ, **environment)
        self.environment["KZ_HOME"] = os.path.join(self.work, "home")
        self.environment.pop("DISPLAY", None)
        self.environment.pop("WAYLAND_DISPLAY", None)
        self.environment["LSAN_OPTIONS"] = (
            "print_suppressions=0:suppressions=" + os.path.join(HERE, "..", "host_leaks.supp"))
        os.makedirs(self.environment["KZ_HOME"])
        self.structure = os.path.join(site, (structure or application) + ".KZB")
        self.process = None
        self.stderr = None
        # Runs side by side may take a port between its probe and the program's start: the free
        # ports are looked for again, a little later, until one is the program's.
        for _ in range(30):
            for port in free_ports():
                if self.start(port):
                    return
            time.sleep(random.uniform(0.2, 1))
        sys.exit("raw_http: the program served on none of the ports")

    def start(self, port):
        """Builds the application for the port and starts the program; false when another
        program answers on the port."""
        self.port = port
        settings = os.path.join(self.app, "application.yaml")
        with open(os.path.join(HERE, self.application, "application.yaml")) as file:
            text = file.read().replace("@PORT@", str(port))
        with open(settings, "w") as file:
            file.write(text)
        built = subprocess.run([os.path.join(self.bin_folder, "kzbuild"), "application",
                                self.app, self.structure], env=self.environment,
                               capture_output=True, text=True)
        if built.returncode != 0:
            sys.exit(f"raw_http: kzbuild: {built.stdout}{built.stderr}")
        self.stderr = open(os.path.join(self.output, self.application + ".stderr"), "w")
        self.process = subprocess.Popen([os.path.join(self.bin_folder, "KZ"), self.structure],
                                        env=self.environment, stderr=self.stderr,
                                        stdout=subprocess.DEVNULL)
        request = b"GET /KZBin/raw_http_token.txt HTTP/1.0\r\n\r\n"
        for _ in range(600):
            if self.process.poll() is not None:
                sys.exit(f"raw_http: the program ended: {self.read_stderr()}")
            try:
                reply = exchange(self.port, request)
                if reply.endswith(self.token.encode()):
                    return True
                if reply.startswith(b"HTTP/"):
                    break
            except OSError:
                pass
            time.sleep(0.1)
        else:
            sys.exit("raw_http: the server did not answer")
        self.process.kill()
        self.process.wait()
        self.stderr.close()
        return False

    def read_stderr(self):
        self.stderr.flush()
        with open(self.stderr.name, errors="replace") as file:
            return file.read()

    def stop(self):
        """Ends the program with SIGTERM; answers what went wrong, if anything."""
        problem = None
        if self.process.poll() is not None:
            problem = f"the program ended by itself with {self.process.returncode}"
        else:
            self.process.terminate()
            try:
                if self.process.wait(timeout=120) != 0:
                    problem = f"the program ended with {self.process.returncode} on SIGTERM"
            except subprocess.TimeoutExpired:
                self.process.kill()
                problem = "the program did not end on SIGTERM"
        self.stderr.close()
        shutil.rmtree(self.work, ignore_errors=True)
        return problem


def load_rows(path):
    sys.path.insert(0, HERE)
    spec = importlib.util.spec_from_file_location(os.path.basename(path)[:-3], path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def run_file(bin_folder, output, path):
    module = load_rows(path)
    program = Program(bin_folder, output, getattr(module, "APPLICATION", "app"),
                      getattr(module, "STRUCTURE", None), getattr(module, "ENVIRONMENT", {}))
    failures = 0
    captured = {}
    try:
        for row in module.ROWS:
            try:
                found, last = run_row(row, program.port, captured)
            except OSError as error:
                found, last = [f"{type(error).__name__}: {error}"], b""
            if found:
                failures += 1
                print(f"FAIL {row.name}", file=sys.stderr)
                for problem in found:
                    print(f"    {problem}", file=sys.stderr)
                print(f"    reply: {last[:3000]!r}", file=sys.stderr)
            else:
                print(f"ok   {row.name}")
            if program.process.poll() is not None:
                print(f"FAIL the program ended: {program.read_stderr()}", file=sys.stderr)
                return failures + 1
    finally:
        problem = program.stop()
    if problem:
        print(f"FAIL {problem}", file=sys.stderr)
        failures += 1
    return failures


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    bin_folder, output = sys.argv[1], sys.argv[2]
    os.makedirs(output, exist_ok=True)
    failures = sum(run_file(bin_folder, output, path) for path in sys.argv[3:])
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
