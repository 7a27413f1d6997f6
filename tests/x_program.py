"""A program under test in a real window on an X display, driven with real X input
(xdotool) and read back through the clipboard (xclip), as a person uses it. Shared by
the end-to-end tests of the calculator and of brenvik-match."""
import subprocess
import tempfile
import time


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
            time.sleep(0.1)  # let the first expose finish drawing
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
        time.sleep(0.05)

    def copy_focused(self, patience=0.0):
        """Selects the focused widget's whole text and copies it; returns its bytes.
        With patience, waits up to that many seconds for a busy program to copy."""
        subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"], timeout=5)
        xdo("key", "--clearmodifiers", "ctrl+a")
        xdo("key", "--clearmodifiers", "ctrl+c")
        deadline = time.time() + patience
        while True:
            time.sleep(0.05)
            out = clipboard_bytes()
            if out or time.time() > deadline:
                return out

    def screenshot(self, path):
        subprocess.run(["import", "-window", self.wid, path], check=True)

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
