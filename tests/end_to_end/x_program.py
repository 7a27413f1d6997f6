"""A program under test in a real window on an X display, driven with real X input
(xdotool) and read back through the clipboard (xclip), as a person uses it. Shared by
the end-to-end tests of the calculator and of brenvik-match."""
import subprocess
import tempfile
import time
import uuid


def xdo(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=10)


def window_named(name, proc=None, timeout=10):
    """The id of the first visible window whose name matches; fails early if the
    process given ends first."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        if proc is not None and proc.poll() is not None:
            raise AssertionError("the program ended before showing its window, status %d"
                                 % proc.returncode)
        time.sleep(0.05)
    raise AssertionError("no window named " + name)


def clipboard_bytes():
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                          timeout=5).stdout


class XProgram:
    """One running program and its window; its output goes to files, not pipes, since
    a full pipe would block the program."""

    def __init__(self, command, window_name):
        self.out = tempfile.TemporaryFile()
        self.err = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(command, stdout=self.out, stderr=self.err)
        try:
            self.wid = window_named(window_name, self.proc)
        except AssertionError as e:
            raise AssertionError("%s: %s" % (e, self.error_text()))

    def click(self, x, y):
        xdo("mousemove", "--window", self.wid, str(x), str(y), "click", "1")

    def copy_focused(self, patience=2.0):
        """Selects the focused widget's whole text and copies it; returns its bytes.
        A sentinel on the clipboard shows when the program has copied: it is waited
        for up to `patience` seconds; an empty text copies nothing and reads as b""."""
        sentinel = ("brenvik-sentinel-" + uuid.uuid4().hex).encode()
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=sentinel, timeout=5)
        deadline = time.time() + patience
        while clipboard_bytes() != sentinel:
            if time.time() > deadline:
                raise AssertionError("the clipboard did not take the sentinel in %g s" % patience)
            time.sleep(0.02)
        xdo("key", "--clearmodifiers", "ctrl+a")
        xdo("key", "--clearmodifiers", "ctrl+c")
        deadline = time.time() + patience
        while True:
            out = clipboard_bytes()
            if out != sentinel:
                return out
            if time.time() > deadline:
                return b""
            time.sleep(0.02)

    def image(self):
        """The window's pixels, 8 bits a channel (ImageMagick writes its own depth,
        16 bits on Debian, unless told)."""
        return subprocess.run(["import", "-window", self.wid, "-depth", "8", "rgb:-"],
                              capture_output=True, check=True, timeout=10).stdout

    def settled_image(self, timeout=5):
        """The window's pixels once two captures in a row agree: drawing has finished."""
        deadline = time.time() + timeout
        last = self.image()
        while time.time() < deadline:
            now = self.image()
            if now == last:
                return now
            last = now
        raise AssertionError("the window kept changing for %g s" % timeout)

    def screenshot(self, path):
        self.settled_image()
        subprocess.run(["import", "-window", self.wid, path], check=True, timeout=10)

    @staticmethod
    def _read(f):
        f.seek(0)
        return f.read().decode("utf-8")

    def output_text(self):
        return self._read(self.out)

    def error_text(self):
        return self._read(self.err)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.out.close()
        self.err.close()
