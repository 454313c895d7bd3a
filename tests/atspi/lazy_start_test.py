"""With no assistive technology Numora loads nothing of the accessibility
stack; once one asks, its tree comes up on the AT-SPI desktop at once:
either status property set true on the session bus while Numora runs, or
the accessibility bus's address given in its environment."""

import time

import harness

# Libraries of the accessibility stack, as they appear in /proc/PID/maps.
STACK = ("libatk-1.0.so", "libatk-bridge-2.0.so", "libgobject-2.0.so", "libglib-2.0.so")
# The tree is there this soon after the request; the aim is far lower.
BOUND = 2.0

# How an assistive technology asks: a property of org.a11y.Status set true
# while Numora runs, or the bus address in Numora's environment (no
# property); and whether the tree comes up. NO_AT_BRIDGE=1 keeps it off.
CASES = [
    ("IsEnabled", {}, "IsEnabled", True),
    ("ScreenReaderEnabled", {}, "ScreenReaderEnabled", True),
    ("AT_SPI_BUS_ADDRESS", {"AT_SPI_BUS_ADDRESS": None}, None, True),
    ("NO_AT_BRIDGE=1", {"NO_AT_BRIDGE": "1"}, "IsEnabled", False),
]


def mapped_stack(pid):
    with open(f"/proc/{pid}/maps") as maps:
        text = maps.read()
    return [library for library in STACK if library in text]


def frame_up(s):
    app = s.numora_app()
    return app is not None and any(f.get_role_name() == "frame" for f in s.forms(app))


def test(s):
    for name in ("IsEnabled", "ScreenReaderEnabled"):
        s.eq(s.a11y_status(name), False, f"{name} as the launcher started")

    for case, env, prop, comes_up in CASES:
        env = {k: v or s.a11y_bus_address() for k, v in env.items()}
        s.start_numora(env)
        asked = time.monotonic()  # with the address: from the window showing
        if prop:
            # Painted and idle: by now a watcher would have asked the bus.
            s.pump(1.0)
            s.eq(mapped_stack(s.numora.pid), [], f"{case}: stack libraries mapped before anything "
                                                 "asked for them")
            s.check(s.numora_app() is None, f"{case}: Numora is on the AT-SPI desktop before "
                                            "anything asked")
            asked = time.monotonic()
            s.set_a11y_status(prop, True)
        if not comes_up:
            s.pump(1.0)
            s.eq(mapped_stack(s.numora.pid), [], f"{case}: stack libraries mapped once asked")
            s.check(s.numora_app() is None, f"{case}: Numora is on the AT-SPI desktop")
        elif s.check(s.wait_for(lambda: frame_up(s), BOUND, interval=0.002),
                     f"{case}: Numora's frame is not on the AT-SPI desktop {BOUND} s after it "
                     "was asked"):
            took = time.monotonic() - asked
            s.note(f"{case}: {took * 1000:.1f} ms from the request to the app and its frame on "
                   "the desktop" + ("" if prop else " (from its window found showing)"))
            s.check(set(mapped_stack(s.numora.pid)) == set(STACK),
                    f"{case}: stack libraries mapped once asked: {mapped_stack(s.numora.pid)}")
        s.stop_numora()
        if prop:
            s.set_a11y_status(prop, False)

if __name__ == "__main__":
    harness.run(test, a11y=False, start_numora=False)
