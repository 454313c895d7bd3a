#!/usr/bin/python3
# Time from an assistive technology asking for the tree (org.a11y.Status
# IsEnabled set true, as Orca does when it starts) to Numora's main window
# being on the AT-SPI desktop; run inside accessibility-session.sh --a11y=0.
#   accessibility-bench.py NUMORA_EXE [RUNS]
import os, statistics, subprocess, sys, tempfile, time

import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib

TARGET_MS = 50.0


def set_enabled(on):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", on))),
                  None, Gio.DBusCallFlags.NONE, 2000, None)


def frame_on_desktop(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app and app.get_process_id() == pid and app.get_child_count() > 0:
                return app.get_child_at_index(0).get_role() == Atspi.Role.FRAME
        except GLib.Error:
            pass
    return False


def main():
    exe = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    xvfb = subprocess.Popen(["Xvfb", ":93", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ["DISPLAY"] = ":93"
    times = []
    try:
        time.sleep(0.5)
        with tempfile.TemporaryDirectory() as scratch:
            for _ in range(runs):
                set_enabled(False)
                numora = subprocess.Popen([exe], cwd=scratch)
                time.sleep(0.6)  # up, painted, and the watcher has asked
                if frame_on_desktop(numora.pid):
                    print("the tree was up before it was asked for", file=sys.stderr)
                    return 1
                start = time.monotonic()
                set_enabled(True)
                while not frame_on_desktop(numora.pid):
                    if time.monotonic() - start > 5:
                        print("no tree within 5 s", file=sys.stderr)
                        return 1
                    time.sleep(0.001)
                times.append((time.monotonic() - start) * 1000)
                numora.terminate()
                numora.wait()
    finally:
        xvfb.terminate()
        xvfb.wait()
    median = statistics.median(times)
    verdict = "met" if median <= TARGET_MS else "missed"
    print(f"Accessibility: IsEnabled set to Numora's frame on the AT-SPI desktop, median of {runs}")
    print(f"  {'time to the tree, ms':28} {median:8.1f}   <= {TARGET_MS:.0f}  {verdict}"
          f"   (range {min(times):.1f}..{max(times):.1f})")
    return 0 if verdict == "met" else 1


sys.exit(main())
