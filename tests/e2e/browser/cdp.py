"""A small driver of a headless Chromium over its DevTools pipe.

Chromium reads commands from file descriptor 3 and writes answers and events to descriptor 4,
each a JSON text ended by a zero byte. One Browser is one Chromium with its own profile; each of
its pages is a target that the driver attaches to with a flat session.
"""

import base64
import fcntl
import json
import os
import select
import subprocess
import tempfile
import time


class BrowserError(Exception):
    pass


def _above_four(fd):
    """The descriptor moved above 4, so that placing the pipe on 3 and 4 cannot close it."""
    if fd > 4:
        return fd
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 5)
    os.close(fd)
    return moved


class Browser:
    def __init__(self, chromium, user_name=None, password=None):
        self.profile = tempfile.mkdtemp(prefix="profile-")
        to_browser_read, self._to_browser = (_above_four(fd) for fd in os.pipe())
        self._from_browser, from_browser_write = (_above_four(fd) for fd in os.pipe())
        # Chromium expects its pipe on descriptors 3 and 4.
        os.dup2(to_browser_read, 3, inheritable=True)
        os.dup2(from_browser_write, 4, inheritable=True)
        self.process = subprocess.Popen(
            [chromium, "--headless=new", "--remote-debugging-pipe", "--disable-gpu",
             "--disable-quic", "--no-first-run", "--no-default-browser-check",
             "--disable-extensions", "--disable-background-networking",
             "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + self.profile, "--window-size=1000,800"]
            # Chromium refuses to start its sandbox as root.
            + (["--no-sandbox"] if os.geteuid() == 0 else []) + ["about:blank"],
            pass_fds=(3, 4), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(3)
        os.close(4)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._next_id = 0
        self._buffer = b""
        self._events = []
        self.credentials = (user_name, password)
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"],
                                 flatten=True)["sessionId"]
        self.call("Page.enable", session=True)
        self.call("Runtime.enable", session=True)
        if user_name is not None:
            self.call("Fetch.enable", session=True, handleAuthRequests=True,
                      patterns=[{"urlPattern": "*"}])

    def close(self):
        try:
            self.call("Browser.close")
        except BrowserError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        os.close(self._to_browser)
        os.close(self._from_browser)

    def _send(self, message):
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")

    def _receive(self, timeout):
        deadline = time.time() + timeout
        while b"\0" not in self._buffer:
            # A read waits only as long as the deadline allows, so that a page that never loads
            # (a reply without a body, say) fails the caller instead of holding it for ever.
            left = deadline - time.time()
            if left <= 0 or not select.select([self._from_browser], [], [], left)[0]:
                raise BrowserError("the browser did not answer")
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                raise BrowserError("the browser ended")
            self._buffer += chunk
        text, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(text)

    def _handle_event(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Fetch.requestPaused":
            self._send({"id": self._new_id(), "sessionId": self.session,
                        "method": "Fetch.continueRequest",
                        "params": {"requestId": params["requestId"]}})
        elif method == "Fetch.authRequired":
            user_name, password = self.credentials
            self._send({"id": self._new_id(), "sessionId": self.session,
                        "method": "Fetch.continueWithAuth",
                        "params": {"requestId": params["requestId"],
                                   "authChallengeResponse": {"response": "ProvideCredentials",
                                                             "username": user_name,
                                                             "password": password}}})
        else:
            self._events.append(message)

    def _new_id(self):
        self._next_id += 1
        return self._next_id

    def call(self, method, session=False, timeout=30, **params):
        message_id = self._new_id()
        message = {"id": message_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        self._send(message)
        while True:
            answer = self._receive(timeout)
            if answer.get("id") == message_id:
                if "error" in answer:
                    raise BrowserError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            if "method" in answer:
                self._handle_event(answer)

    def wait_for_load(self, timeout=30):
        deadline = time.time() + timeout
        while True:
            for index, event in enumerate(self._events):
                if event.get("method") == "Page.loadEventFired":
                    del self._events[: index + 1]
                    return
            self._events.clear()
            if time.time() > deadline:
                raise BrowserError("the page did not load")
            self._handle_event(self._receive(deadline - time.time()))

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", session=True, expression=expression,
                           awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def navigate(self, url):
        self._events.clear()
        self.call("Page.navigate", session=True, url=url)
        self.wait_for_load()

    # Runs the script, which makes the page go elsewhere (a click, a submit), and waits for the
    # next page.
    def follow(self, script):
        self._events.clear()
        self.evaluate(script)
        self.wait_for_load()

    def reload(self):
        self._events.clear()
        self.call("Page.reload", session=True)
        self.wait_for_load()

    # The page before in the tab's history, as the browser's Back button shows it. A page that
    # the browser kept whole comes back without a load event, so the history and the document
    # tell when it is there.
    def back(self, timeout=30):
        history = self.call("Page.getNavigationHistory", session=True)
        target = history["currentIndex"] - 1
        self.call("Page.navigateToHistoryEntry", session=True,
                  entryId=history["entries"][target]["id"])
        deadline = time.time() + timeout
        while time.time() < deadline:
            time.sleep(0.2)
            at = self.call("Page.getNavigationHistory", session=True)["currentIndex"]
            if at == target and self.evaluate("document.readyState") == "complete":
                self._events.clear()
                return
        raise BrowserError("the page before did not come back")

    def url(self):
        return self.evaluate("location.href")

    def html(self):
        return self.evaluate("document.documentElement.outerHTML")

    def text(self):
        return self.evaluate("document.body ? document.body.innerText : ''")

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", session=True, format="png")["data"]
        with open(path, "wb") as file:
            file.write(base64.b64decode(data))
