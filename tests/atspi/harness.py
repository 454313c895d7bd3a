"""A private desktop for the accessibility tests, and what they read it with.

Each test script runs in one process of Debian's /usr/bin/python3:

    harness.run(test, a11y=True)

starts, under a scratch folder of its own, an Xvfb on a display number it
picks itself, a session bus, the accessibility bus launcher (IsEnabled as
a11y says) and the built Numora.exe (--exe), then calls test(session) and
ends everything it started, however the test ends. A test reports faults
through session.check / session.eq and stops early with session.fail.

Exit status: 0 passed, 1 failed, 77 skipped (a program is not installed).
"""

import argparse
import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

SKIP = 77

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
MAIN_TITLE = "Numora 1.0"
# A test gets this long before it ends itself, cleaning up, well before
# CTest's own timeout would kill the harness and leave its processes.
DEFAULT_LIMIT = 50

_PR_SET_PDEATHSIG = 1
_PR_SET_CHILD_SUBREAPER = 36
_libc = ctypes.CDLL(None, use_errno=True)


class Skip(Exception):
    """A program the test needs is not installed."""


class Fatal(Exception):
    """A fault after which the test cannot go on."""


class _Deadline(BaseException):
    pass


def need_programs(*programs):
    missing = [p for p in programs if not (shutil.which(p) or os.access(p, os.X_OK))]
    if missing:
        raise Skip("not installed: " + ", ".join(missing))


def _die_with_parent():
    # A harness killed from outside takes its servers with it.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)
    os.setsid()


def _read_line(fd, timeout, what):
    """One line a child writes on fd, within timeout seconds."""
    data = b""
    end = time.monotonic() + timeout
    while b"\n" not in data:
        left = end - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise Fatal(f"{what}: nothing within {timeout} s")
        chunk = os.read(fd, 4096)
        if not chunk:
            raise Fatal(f"{what}: ended before it said anything")
        data += chunk
    return data.split(b"\n", 1)[0].decode().strip()


class Session:
    def __init__(self, args, a11y):
        self.args = args
        self.a11y = a11y
        self.failures = 0
        self.processes = []  # (name, Popen, kill), in the order started
        self.root = tempfile.mkdtemp(prefix="numora-atspi-")
        os.chmod(self.root, 0o700)
        self.env = self._private_env()
        self.numora = None
        self.numora_log = os.path.join(self.root, "numora.log")
        self._gio_bus = None
        self._atspi = None

    # ----- reporting -------------------------------------------------------

    def check(self, condition, message):
        if not condition:
            self.failures += 1
            print("FAIL: " + message, flush=True)
        return bool(condition)

    def eq(self, actual, expected, what):
        return self.check(actual == expected, f"{what}: expected {expected!r}, got {actual!r}")

    def fail(self, message):
        raise Fatal(message)

    def note(self, message):
        print(message, flush=True)

    # ----- the private desktop ---------------------------------------------

    def _private_env(self):
        env = {k: v for k, v in os.environ.items()
               if k in ("PATH", "TZ", "USER", "LOGNAME", "SHELL", "TERM")}
        for name, folder in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                             ("XDG_CACHE_HOME", "cache"), ("XDG_DATA_HOME", "data"),
                             ("XDG_RUNTIME_DIR", "runtime")):
            path = os.path.join(self.root, folder)
            os.mkdir(path, 0o700)
            env[name] = path
        # The launcher and Orca would otherwise write the user's dconf.
        env["GSETTINGS_BACKEND"] = "memory"
        # Orca's words are English whatever the user's language.
        env["LANG"] = "C.UTF-8"
        # Everything started here carries this mark, so that what the buses
        # start on their own is found and ended too.
        env["NUMORA_ATSPI_RUN"] = self.root
        return env

    def spawn(self, name, command, kill=False, **kwargs):
        """Starts a process of the session's; kill: it is ended with SIGKILL,
        having nothing to lose and being slow to end on SIGTERM."""
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        kwargs.setdefault("env", self.env)
        process = subprocess.Popen(command, preexec_fn=_die_with_parent, **kwargs)
        self.processes.append((name, process, kill))
        return process

    def start_desktop(self):
        self._start_xvfb()
        self.start_session_bus()
        self.start_launcher()
        # The client library reads its buses from the environment on first use.
        os.environ.clear()
        os.environ.update(self.env)

    def _start_xvfb(self):
        for attempt in range(5):
            if attempt:
                # Two servers starting at once can race for a display number.
                time.sleep(0.2 + 0.1 * (os.getpid() % 7))
            read, write = os.pipe()
            process = self.spawn("Xvfb", ["Xvfb", "-displayfd", str(write), "-screen", "0",
                                          "1024x768x24", "-noreset", "-nolisten", "tcp"],
                                 pass_fds=(write,))
            os.close(write)
            try:
                number = _read_line(read, 10, "Xvfb")
            except Fatal:
                self._stop(process)
                continue
            finally:
                os.close(read)
            self.env["DISPLAY"] = ":" + number
            return
        self.fail("could not start a private Xvfb")

    def start_session_bus(self):
        """The session bus, always at the same address (a socket in the
        scratch folder), as a user's bus is: one started again after the
        first has ended is found where the first was."""
        read, write = os.pipe()
        socket = os.path.join(self.root, "runtime", "bus")
        self.session_bus_process = self.spawn(
            "session bus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                            f"--address=unix:path={socket}", f"--print-address={write}"],
            pass_fds=(write,))
        os.close(write)
        try:
            _read_line(read, 10, "dbus-daemon")
        finally:
            os.close(read)
        # Without the bus's guid, as a user's bus address is given: a guid
        # would hold a client to the one bus that had it.
        self.env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={socket}"
        self._gio_bus = None

    def session_bus(self):
        """A connection of our own to the private session bus."""
        if self._gio_bus is None:
            from gi.repository import Gio
            self._gio_bus = Gio.DBusConnection.new_for_address_sync(
                self.env["DBUS_SESSION_BUS_ADDRESS"],
                Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        return self._gio_bus

    def _call(self, destination, path, interface, method, parameters, reply_type):
        from gi.repository import Gio, GLib
        return self.session_bus().call_sync(
            destination, path, interface, method, parameters,
            GLib.VariantType.new(reply_type) if reply_type else None,
            Gio.DBusCallFlags.NO_AUTO_START, 5000, None)

    def start_launcher(self, a11y=None):
        from gi.repository import GLib
        a11y = self.a11y if a11y is None else a11y
        self.launcher = self.spawn(
            "at-spi-bus-launcher", [LAUNCHER, "--launch-immediately", f"--a11y={1 if a11y else 0}"])
        end = time.monotonic() + 10
        while True:
            owned = self._call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "NameHasOwner",
                               GLib.Variant("(s)", ("org.a11y.Bus",)), "(b)").unpack()[0]
            if owned:
                break
            if time.monotonic() > end:
                self.fail("org.a11y.Bus has no owner 10 s after the launcher started")
            time.sleep(0.02)

    def a11y_status(self, name):
        from gi.repository import GLib
        reply = self._call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                           "Get", GLib.Variant("(ss)", ("org.a11y.Status", name)), "(v)")
        return reply.unpack()[0]

    def a11y_bus_address(self):
        reply = self._call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                           "(s)")
        return reply.unpack()[0]

    def set_a11y_status(self, name, value):
        """Sets a property as an assistive technology does when it starts;
        returns once the launcher has answered."""
        from gi.repository import GLib
        self._call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                   GLib.Variant("(ssv)", ("org.a11y.Status", name, GLib.Variant("b", value))),
                   None)

    def start_numora(self, extra_env=None):
        """Numora.exe, copied into a scratch folder and run from there, until
        its main window shows."""
        folder = tempfile.mkdtemp(prefix="run-", dir=self.root)
        exe = os.path.join(folder, "Numora.exe")
        shutil.copy2(self.args.exe, exe)
        env = dict(self.env, **(extra_env or {}))
        with open(self.numora_log, "ab") as log:
            self.numora = self.spawn("Numora.exe", [exe], cwd=folder, stdout=log, stderr=log,
                                     env=env)
        self.main_window = self.find_window(MAIN_TITLE)
        return self.numora

    def stop_numora(self):
        self._stop(self.numora)
        self.numora = None

    # ----- X windows and input ---------------------------------------------

    def tool(self, *command, timeout=10, check=True):
        result = subprocess.run(["timeout", "-k", "1", str(timeout), *command], env=self.env,
                                stdin=subprocess.DEVNULL, capture_output=True, text=True)
        if check and result.returncode != 0:
            self.fail(f"{' '.join(command)}: exit {result.returncode} {result.stderr.strip()}")
        return result.stdout

    def find_window(self, title, timeout=10):
        """The id of Numora's shown window whose title contains title."""
        ids = self.tool("xdotool", "search", "--sync", "--all", "--onlyvisible", "--pid",
                        str(self.numora.pid), "--name", title, timeout=timeout,
                        check=False).split()
        if not ids:
            self.fail(f"no window of Numora's titled {title!r} shows within {timeout} s")
        return ids[0]

    def focus_window(self, title):
        """Gives a window the X keyboard focus, as a window manager would;
        there is none here."""
        self.tool("xdotool", "windowfocus", "--sync", self.find_window(title))

    def keys(self, *keys):
        for key in keys:
            self.tool("xdotool", "key", "--clearmodifiers", key)

    # ----- AT-SPI ----------------------------------------------------------

    @property
    def Atspi(self):
        if self._atspi is None:
            import gi
            gi.require_version("Atspi", "2.0")
            from gi.repository import Atspi
            Atspi.init()
            self._atspi = Atspi
        return self._atspi

    def pump(self, seconds=0.0):
        """Runs the client's loop (events come in through it) for a while."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        end = time.monotonic() + seconds
        while True:
            while context.pending():
                context.iteration(False)
            if time.monotonic() >= end:
                return
            time.sleep(0.005)

    def wait_for(self, predicate, timeout, interval=0.01):
        """predicate()'s first true value within timeout seconds, else None."""
        end = time.monotonic() + timeout
        while True:
            self.pump()
            try:
                value = predicate()
            except Exception:  # a tree being changed may answer nothing
                value = None
            if value:
                return value
            if time.monotonic() >= end:
                return None
            time.sleep(interval)

    def numora_app(self):
        """Numora's application object on the AT-SPI desktop, or None."""
        desktop = self.Atspi.get_desktop(0)
        desktop.clear_cache()
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == self.numora.pid:
                    return app
            except Exception:
                continue
        return None

    def app(self, timeout=5):
        app = self.wait_for(self.numora_app, timeout)
        if app is None:
            self.fail(f"Numora is not on the AT-SPI desktop {timeout} s after its window showed")
        return app

    def forms(self, app):
        app.clear_cache()
        return children(app)

    def form(self, app, name, timeout=5):
        """The shown form called name, once it is among the app's children."""
        found = self.wait_for(
            lambda: next((f for f in self.forms(app) if f.get_name() == name), None), timeout)
        if found is None:
            self.fail(f"no form {name!r} among the app's children within {timeout} s; "
                      f"it has {[describe(f) for f in self.forms(app)]}")
        return found

    def form_gone(self, app, name, timeout=5):
        return self.wait_for(
            lambda: all(f.get_name() != name for f in self.forms(app)), timeout) is not None

    def act(self, accessible, action):
        """Runs the accessible's action by name; it must return at once."""
        names = action_names(accessible)
        if not self.check(action in names,
                          f"{describe(accessible)} has no action {action!r} (has {names})"):
            return False
        start = time.monotonic()
        done = accessible.do_action(names.index(action))
        took = time.monotonic() - start
        self.check(done, f"do_action {action!r} on {describe(accessible)} returned false")
        self.check(took < 0.5, f"do_action {action!r} on {describe(accessible)} took {took:.3f} s")
        return done

    def listen(self, *event_types):
        return EventLog(self, event_types)

    def expect_tree(self, get, expected, timeout=3):
        """Waits until get() (re-read each time) looks as expected (see
        expected.node), then reports what still differs."""
        problems = ["not read yet"]

        def matches():
            problems[:] = compare(get(), expected)
            return not problems

        self.wait_for(matches, timeout)
        for problem in problems:
            self.check(False, problem)
        return not problems

    # ----- ending ----------------------------------------------------------

    def _stop(self, process, kill=False):
        if process.poll() is not None:
            return
        if kill:
            process.kill()
            process.wait()
            return
        process.terminate()
        try:
            process.wait(3)
        except subprocess.TimeoutExpired:
            print(f"process {process.pid} did not end within 3 s of SIGTERM: killed",
                  file=sys.stderr)
            process.kill()
            process.wait()

    def _marked_processes(self):
        mark = ("NUMORA_ATSPI_RUN=" + self.root).encode()
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if mark in f.read().split(b"\0"):
                        found.append(int(entry))
            except OSError:
                continue
        return found

    def close(self):
        for name, process, kill in reversed(self.processes):
            self._stop(process, kill)
        # What the buses started on their own (the accessibility bus, the
        # registry) was reparented to us.
        for pid in self._marked_processes():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        while True:
            try:
                if os.waitpid(-1, os.WNOHANG) == (0, 0):
                    break
            except ChildProcessError:
                break
        left = self._marked_processes()
        if left:
            print(f"processes left running: {left}", file=sys.stderr)
            self.failures += 1
        shutil.rmtree(self.root, ignore_errors=True)


def children(accessible):
    return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]


def describe(accessible):
    try:
        return f"{accessible.get_role_name()} {accessible.get_name()!r}"
    except Exception as error:
        return f"<unreadable: {error}>"


def states(accessible):
    """The accessible's states by their AT-SPI names ("focused", "single-line")."""
    return {s.value_nick for s in accessible.get_state_set().get_states()}


def action_names(accessible):
    if "Action" not in accessible.get_interfaces():
        return []
    return [accessible.get_action_name(i) for i in range(accessible.get_n_actions())]


def text_of(accessible):
    return accessible.get_text(0, accessible.get_character_count())


def walk(accessible):
    """The accessible and everything under it, depth first."""
    yield accessible
    for child in children(accessible):
        yield from walk(child)


def compare(accessible, expected, path=""):
    """What differs between an accessible (and its subtree) and expected."""
    here = f"{path}/{expected['role']} {expected['name']!r}"
    if accessible is None:
        return [f"{here}: not there"]
    problems = []
    role, name = accessible.get_role_name(), accessible.get_name()
    if (role, name) != (expected["role"], expected["name"]):
        problems.append(f"{here}: is {role} {name!r}")
    have = states(accessible)
    if expected["states"] - have:
        problems.append(f"{here}: lacks states {sorted(expected['states'] - have)}"
                        f" (has {sorted(have)})")
    if expected["absent"] & have:
        problems.append(f"{here}: has states {sorted(expected['absent'] & have)}")
    if expected["actions"] is not None and action_names(accessible) != expected["actions"]:
        problems.append(f"{here}: actions {action_names(accessible)}, expected "
                        f"{expected['actions']}")
    if (expected["description"] is not None
            and accessible.get_description() != expected["description"]):
        problems.append(f"{here}: description {accessible.get_description()!r}, expected "
                        f"{expected['description']!r}")
    if expected["children"] is not None:
        kids = children(accessible)
        want = [f"{e['role']} {e['name']!r}" for e in expected["children"]]
        if [describe(k) for k in kids] != want:
            problems.append(f"{here}: children {[describe(k) for k in kids]}, expected {want}")
        else:
            for i, (kid, wanted) in enumerate(zip(kids, expected["children"])):
                if kid.get_index_in_parent() != i:
                    problems.append(f"{here}: child {i} says it is child "
                                    f"{kid.get_index_in_parent()}")
                problems += compare(kid, wanted, here)
    return problems


def find(root, role_name, name):
    return next((a for a in walk(root) if a.get_role_name() == role_name
                 and a.get_name() == name), None)


class EventLog:
    """Events of the given types from Numora, kept in arrival order as
    (type, role, name, detail1, detail2, any_data)."""

    def __init__(self, session, event_types):
        self.session = session
        self.events = []
        Atspi = session.Atspi
        self._listener = Atspi.EventListener.new(self._on_event)
        for event_type in event_types:
            self._listener.register(event_type)
        self._types = event_types

    def _on_event(self, event):
        source = event.source
        try:
            if source.get_process_id() != self.session.numora.pid:
                return
            role, name = source.get_role_name(), source.get_name()
        except Exception:
            role, name = "?", "?"
        data = event.any_data
        if hasattr(data, "get_name"):
            data = describe(data)
        self.events.append((event.type, role, name, event.detail1, event.detail2, data))

    def clear(self):
        self.session.pump(0.05)
        self.events.clear()

    def wait(self, predicate, timeout=3):
        """The first event for which predicate(event) holds, within timeout."""
        return self.session.wait_for(lambda: next((e for e in self.events if predicate(e)), None),
                                     timeout)

    def close(self):
        for event_type in self._types:
            self._listener.deregister(event_type)


def run(test, a11y=True, programs=(), limit=DEFAULT_LIMIT, start_numora=True):
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True, help="the built Numora.exe")
    parser.add_argument("--out", default=".", help="folder for what a test leaves to read")
    args = parser.parse_args()

    def on_deadline(*_):
        raise _Deadline()

    session = None
    status = 0
    started = time.monotonic()
    try:
        need_programs("Xvfb", "dbus-daemon", "xdotool", LAUNCHER, *programs)
        try:
            import gi
            gi.require_version("Atspi", "2.0")
            from gi.repository import Atspi  # noqa: F401
        except (ImportError, ValueError) as error:
            raise Skip(f"no gi.repository.Atspi for {sys.executable}: {error}")
        if not os.access(args.exe, os.X_OK):
            raise Fatal(f"no program at {args.exe}")
        signal.signal(signal.SIGALRM, on_deadline)
        signal.signal(signal.SIGTERM, on_deadline)
        signal.alarm(limit)
        _libc.prctl(_PR_SET_CHILD_SUBREAPER, 1)
        session = Session(args, a11y)
        session.start_desktop()
        if start_numora:
            session.start_numora()
        test(session)
    except Skip as skip:
        print(f"SKIP: {skip}", flush=True)
        status = SKIP
    except Fatal as fatal:
        print(f"FAIL: {fatal}", flush=True)
        status = 1
    except _Deadline:
        print(f"FAIL: the test did not end within {limit} s", flush=True)
        status = 1
    except Exception:
        traceback.print_exc()
        status = 1
    finally:
        signal.alarm(0)
        if session is not None:
            if session.numora is not None and session.numora.poll() is not None:
                print(f"Numora.exe ended early with status {session.numora.returncode}")
                session.failures += 1
            try:
                if status != 0 or session.failures:
                    with open(session.numora_log, errors="replace") as log:
                        text = log.read().strip()
                    if text:
                        print("Numora's output:\n" + text)
            except OSError:
                pass
            session.close()
            if status == 0 and session.failures:
                status = 1
    print(f"{'passed' if status == 0 else 'skipped' if status == SKIP else 'failed'} "
          f"in {time.monotonic() - started:.2f} s", flush=True)
    sys.exit(status)
