"""Keys reach an assistive technology before the program acts on them, as
a toolkit's do: a keystroke listener hears each key the user types into a
box, pressed and released, by its keysym, hardware code and text, and a
key the listener consumes never reaches the box. A listener that never
answers holds each key up for no more than the bridge's half second."""

import subprocess
import sys
import time

import harness
from harness import children, text_of
import expected as x

# Keys typed, and what the listener must hear of each press: its text
# (the key's name when it types nothing visible) and keysym.
TYPED = [("1", "1", 0x31), ("7", "7", 0x37), ("shift+a", "A", 0x41), ("2", "2", 0x32),
         ("BackSpace", "BackSpace", 0xff08), ("space", "space", 0x20)]
CONSUMED = "7"


def test(s):
    Atspi = s.Atspi
    app = s.app()
    main = s.form(app, x.MAIN)
    decimal = children(main)[0]
    heard = []

    def on_key(event):
        heard.append((event.type, event.event_string, event.id, event.hw_code, event.modifiers))
        return event.event_string == CONSUMED

    listener = Atspi.DeviceListener.new(on_key)
    kinds = (1 << Atspi.EventType.KEY_PRESSED_EVENT) | (1 << Atspi.EventType.KEY_RELEASED_EVENT)
    sync = Atspi.KeyListenerSyncType.SYNCHRONOUS | Atspi.KeyListenerSyncType.CANCONSUME
    for mask in (0, 1):  # no modifier, Shift
        Atspi.register_keystroke_listener(listener, None, mask, kinds, sync)
    s.focus_window(x.MAIN)
    # The placeholder is selected at start: typing replaces it.
    for keys, _, _ in TYPED:
        s.keys(keys)
        s.pump(0.05)
    s.wait_for(lambda: len([h for h in heard if h[1] == "space"]) >= 2, 3)

    pressed = [h for h in heard if h[0] == Atspi.EventType.KEY_PRESSED_EVENT]
    released = [h for h in heard if h[0] == Atspi.EventType.KEY_RELEASED_EVENT]
    # Shift itself is a key too.
    said = [(h[1], h[2]) for h in pressed if not h[1].startswith("Shift")]
    s.eq(said, [(t, k) for _, t, k in TYPED], "the keys pressed the listener heard")
    for h in pressed:
        s.check(h[3] > 0, f"press of {h[1]!r} has no hardware code: {h}")
        s.check(any(r[3] == h[3] for r in released), f"no release of {h[1]!r} heard ({h[3]})")
    shifted = next((h for h in pressed if h[1] == "A"), None)
    s.check(shifted and shifted[4] & 1, f"'A' was heard without Shift: {shifted}")
    # 1, A, 2 and the space went in, BackSpace took the 2 out; the consumed
    # 7 never reached the box.
    s.check(s.wait_for(lambda: text_of(decimal) == "1A ", 3),
            f"Decimal box after '17A2', BackSpace, space with 7 consumed: {text_of(decimal)!r}")
    Atspi.deregister_keystroke_listener(listener, None, 0, kinds)
    Atspi.deregister_keystroke_listener(listener, None, 1, kinds)
    stalled(s, decimal)


# Another client whose listener takes a minute over every key.
STALLING = r"""
import sys, time
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
Atspi.init()
def stall(event):
    time.sleep(60)
    return False
listener = Atspi.DeviceListener.new(stall)
kinds = (1 << Atspi.EventType.KEY_PRESSED_EVENT) | (1 << Atspi.EventType.KEY_RELEASED_EVENT)
Atspi.register_keystroke_listener(listener, None, 0, kinds,
    Atspi.KeyListenerSyncType.SYNCHRONOUS | Atspi.KeyListenerSyncType.CANCONSUME)
print("listening", flush=True)
Atspi.event_main()
"""


def stalled(s, decimal):
    client = s.spawn("stalling listener", [sys.executable, "-c", STALLING],
                     stdout=subprocess.PIPE, kill=True)
    s.check(client.stdout.readline().strip() == b"listening", "the stalling listener did not start")
    decimal.set_text_contents("")
    start = time.monotonic()
    s.keys("9")
    got = s.wait_for(lambda: harness.text_of(decimal) == "9", 5)
    took = time.monotonic() - start
    s.check(got, f"Decimal box with a stalling listener: {harness.text_of(decimal)!r}")
    s.note(f"a key with a listener that never answers reached the box after {took:.2f} s")
    s.check(took < 1.5, f"a key took {took:.2f} s to reach the box past a stalling listener")


if __name__ == "__main__":
    harness.run(test)
