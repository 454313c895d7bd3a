"""The accessible tree survives its buses: with the accessibility bus's
launcher (its bus and registry with it) ended and a new one started, and
with the session bus ended and started again where it was, a new client
finds Numora on the new bus within a second; so does one whose session bus
ended before any assistive technology asked for the tree."""

import subprocess
import sys
import time

import expected as x
import harness

# A client of its own, started once the new bus is up: seconds until it
# finds Numora's main window on its desktop, or nothing within the limit.
CLIENT = r"""
import sys, time
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
pid, limit, title = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
start = time.monotonic()
Atspi.init()
while time.monotonic() - start < limit:
    desktop = Atspi.get_desktop(0)
    desktop.clear_cache()
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app.get_process_id() == pid and any(
                    app.get_child_at_index(j).get_name() == title
                    for j in range(app.get_child_count())):
                print(f"{time.monotonic() - start:.3f}")
                sys.exit(0)
        except Exception:
            pass
    time.sleep(0.02)
sys.exit(1)
"""
LIMIT = 1.0


def new_client_finds_numora(s, what):
    """Numora's main window as a new client reads it, within LIMIT seconds
    of the new bus being there."""
    result = subprocess.run([sys.executable, "-c", CLIENT, str(s.numora.pid), str(LIMIT + 2),
                             x.MAIN], env=s.env, capture_output=True, text=True, timeout=10)
    took = float(result.stdout) if result.returncode == 0 else None
    s.note(f"{what}: a new client found Numora after {took} s")
    s.check(took is not None and took <= LIMIT,
            f"{what}: a new client found Numora after {took} s (at most {LIMIT} s); "
            f"{result.stderr.strip()}")


def end(s, process):
    s._stop(process)
    # The accessibility bus and the registry go with their launcher; wait
    # until nothing answers for the name any more.
    s.wait_for(lambda: False, 0.2)


def test(s):
    s.start_numora()
    s.app()

    # The launcher, its bus and the registry end; a new launcher starts.
    end(s, s.launcher)
    s.start_launcher()
    new_client_finds_numora(s, "accessibility bus started again")

    # The session bus ends (the launcher with it) and comes back where it was.
    end(s, s.launcher)
    end(s, s.session_bus_process)
    s.start_session_bus()
    s.start_launcher()
    new_client_finds_numora(s, "session bus started again")

    # A Numora that nobody asked for the tree loses its session bus before
    # any assistive technology asks; on the next bus one does.
    s.stop_numora()
    end(s, s.launcher)
    s.start_launcher(a11y=False)
    s.start_numora()
    time.sleep(0.3)
    end(s, s.launcher)
    end(s, s.session_bus_process)
    s.start_session_bus()
    s.start_launcher(a11y=True)
    new_client_finds_numora(s, "first asked on a later session bus")


if __name__ == "__main__":
    harness.run(test, start_numora=False)
